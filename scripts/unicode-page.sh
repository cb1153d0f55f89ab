#!/usr/bin/env bash
# Writes every example and every library symbol (four orientations, plain and mirrored) as
# ASCII and as Unicode lines into a Markdown page, the output in code blocks, and takes
# screenshots of it in headless Chromium in DejaVu Sans Mono, Liberation Mono and the browser's
# own monospace. The page is shot in tiles a person can look at: each tile holds whole sections,
# ASCII and Unicode side by side, and stays about a screen high.
# Run after a build; installs Chromium through scripts/deps.sh --browser.
# Usage: bash scripts/unicode-page.sh [--page-only] [FOLDER]   (default: build/unicode-page)
# --page-only writes the Markdown page and takes no screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
shots=1
if [ "${1:-}" = "--page-only" ]; then
  shots=0
  shift
fi
out=${1:-build/unicode-page}
mkdir -p "$out"
rm -f "$out"/tile-*.html "$out"/tile-*.png
((shots)) && bash scripts/deps.sh --browser
ombrex=./build/ombrex
library=data/component2.ini

render() {  # FILE [more options]: both ways, each in a code block
  local file=$1
  shift
  for charset in ascii unicode; do
    # The page is UTF-8: the ASCII side's bytes beyond ASCII (µ, °) must be too.
    local encoding=()
    [ "$charset" = ascii ] && encoding=(--utf8)
    echo '```'
    "$ombrex" render --lf --no-trailer --crop --charset "$charset" "${encoding[@]}" \
      --library "$library" "$@" "$file" || true
    echo '```'
    echo
  done
}

# A symbol's header is the library's first line and every line after an entry's "</>"; block
# lines may begin with "<" too (a diode's arrows), so the first character does not tell.
mapfile -t names < <(LC_ALL=C awk '{ sub(/\r$/, "") }
  NR == 1 || previous == "</>" { name = $0; sub(/^</, "", name); sub(/>.*/, "", name); print name }
  { previous = $0 }' "$library")

perGroup=4
page="$out/page.md"
{
  echo "# Unicode lines"
  echo
  for file in data/examples/*.obx data/help/examples/*.obx; do
    echo "## $(basename "$file")"
    echo
    render "$file"
  done
  # The symbols a few to a drawing, each in its four orientations and mirrored, its number and
  # name beside it (the number is the one a comp: line gives).
  for ((first = 0; first < ${#names[@]}; first += perGroup)); do
    circuit="$out/symbols-$((first + 1)).obx"
    : >"$circuit"
    last=$((first + perGroup < ${#names[@]} ? first + perGroup : ${#names[@]}))
    for ((i = first; i < last; i++)); do
      [ "${names[i]}" = "Eraser" ] && continue
      y=$(((i - first) * 8))
      x=0
      for mirror in n s; do
        for orientation in 1 2 3 4; do
          printf 'comp:%d,%d,%d,%d,%s,%s\r\n' $((i + 1)) $orientation $x $y $mirror "${names[i]}" >>"$circuit"
          x=$((x + 12))
        done
      done
      printf 'text:%d %s,%d,%d\r\n' $((i + 1)) "$(echo "${names[i]}" | tr ',' ' ')" $((x + 2)) $((y + 2)) >>"$circuit"
    done
    echo "## Symbols $((first + 1)) to $last"
    echo
    render "$circuit" --size 4
  done
} >"$page"
((shots)) || exit 0

# The page as HTML tiles in each font. A section is its heading and its two code blocks (ASCII,
# Unicode), side by side when both fit the width, else one under the other. A tile takes
# sections until it would pass about 1100 pixels; its height is written beside it for the shot.
width=1900
for font in "DejaVu Sans Mono" "Liberation Mono" "monospace"; do
  name=$(echo "$font" | tr 'A-Z ' 'a-z-')
  family="'$font'"
  [ "$font" = monospace ] && family=monospace
  LC_ALL=C.UTF-8 awk -v family="$family" -v prefix="$out/tile-$name-" -v width="$width" '
    function escape(s) { gsub(/&/, "\\&amp;", s); gsub(/</, "\\&lt;", s); gsub(/>/, "\\&gt;", s); return s }
    function flush(   tall, wide, i) {
      if (title == "") return
      wide = 2 * columns[1] * 8.5 + 120 < width
      tall = wide ? (lines[1] > lines[2] ? lines[1] : lines[2]) * 17 + 90 \
                  : (lines[1] + lines[2]) * 17 + 130
      if (tile == 0 || height + tall > 1100) {
        close_tile()
        file = sprintf("%s%02d.html", prefix, ++tile)
        print "<!DOCTYPE html><meta charset=\"utf-8\"><style>body{margin:8px}" > file
        print "h2{font:bold 16px sans-serif;margin:8px 0 4px}" > file
        print ".pair{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start}" > file
        print "pre{font-family:" family ";font-size:14px;line-height:1.2;background:#f6f8fa;padding:8px;margin:0}</style>" > file
        height = 20
      }
      print "<h2>" escape(title) "</h2><div class=\"pair\">" > file
      for (i = 1; i <= 2; ++i) print "<pre>" body[i] "</pre>" > file
      print "</div>" > file
      height += tall
      title = ""
    }
    function close_tile() {
      if (tile == 0) return
      close(file)
      print file, height
    }
    /^```/ {
      inside = !inside
      if (inside) { ++block; body[block] = ""; lines[block] = 0; columns[block] = 0 }
      next
    }
    inside {
      body[block] = body[block] escape($0) "\n"
      ++lines[block]
      # Only the ASCII width is used: the Unicode block has as many cells, and mawk counts bytes.
      if (length($0) > columns[block]) columns[block] = length($0)
      next
    }
    /^## / { flush(); title = substr($0, 4); block = 0; next }
    END { flush(); close_tile() }' "$out/page.md" |
    while read -r html height; do
      png=${html%.html}.png
      chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
        --window-size=$width,$height --screenshot="$png" "file://$(realpath "$html")" 2>/dev/null
      echo "$png"
    done
done
