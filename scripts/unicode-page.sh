#!/usr/bin/env bash
# Writes every example and every library symbol (four orientations, plain and mirrored) as
# ASCII and as Unicode lines into a Markdown page, the output in code blocks, and takes a
# screenshot of it in headless Chromium in DejaVu Sans Mono, Liberation Mono and the browser's
# own monospace. Run after a build; installs Chromium through scripts/deps.sh --browser.
# Usage: bash scripts/unicode-page.sh [FOLDER]   (default: build/unicode-page)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/unicode-page}
mkdir -p "$out"
bash scripts/deps.sh --browser
ombrex=./build/ombrex
library=data/component2.ini

render() {  # FILE [more options]: both ways, each in a code block
  local file=$1
  shift
  for charset in ascii unicode; do
    echo '```'
    "$ombrex" render --lf --no-trailer --crop --charset "$charset" --library "$library" "$@" "$file" ||
      true
    echo '```'
    echo
  done
}

page="$out/page.md"
{
  echo "# Unicode lines"
  echo
  for file in data/examples/*.obx data/help/examples/*.obx; do
    echo "## $(basename "$file")"
    echo
    render "$file"
  done
  # The symbols eight to a drawing, each in its four orientations and mirrored.
  mapfile -t names < <(LC_ALL=C grep -a '^<[^R/]' "$library" | sed 's/^<\(.*\)>.*/\1/')
  for ((first = 0; first < ${#names[@]}; first += 8)); do
    circuit="$out/symbols-$first.obx"
    : >"$circuit"
    for ((i = first; i < first + 8 && i < ${#names[@]}; i++)); do
      [ "${names[i]}" = "Eraser" ] && continue
      y=$(((i - first) * 8))
      x=0
      for mirror in n m; do
        for orientation in 1 2 3 4; do
          printf 'comp:%d,%d,%d,%d,%s,%s\r\n' $((i + 1)) $orientation $x $y $mirror "${names[i]}" >>"$circuit"
          x=$((x + 12))
        done
      done
      printf 'text:%s,%d,%d\r\n' "$(echo "${names[i]}" | tr ',' ' ')" $((x + 2)) $((y + 2)) >>"$circuit"
    done
    echo "## Symbols $((first + 1)) to $((first + 8 < ${#names[@]} ? first + 8 : ${#names[@]}))"
    echo
    render "$circuit" --size 4
  done
} >"$page"

# The page as HTML in each font: headings and code blocks are all it holds.
for font in "DejaVu Sans Mono" "Liberation Mono" "monospace"; do
  name=$(echo "$font" | tr 'A-Z ' 'a-z-')
  html="$out/page-$name.html"
  family="'$font'"
  [ "$font" = monospace ] && family=monospace
  awk -v family="$family" '
    BEGIN {
      print "<!DOCTYPE html><meta charset=\"utf-8\"><style>body{margin:16px}"
      print "pre{font-family:" family ";font-size:14px;line-height:1.2;background:#f6f8fa;padding:8px}</style>"
    }
    /^```/ { inside = !inside; print inside ? "<pre>" : "</pre>"; next }
    {
      gsub(/&/, "\\&amp;"); gsub(/</, "\\&lt;"); gsub(/>/, "\\&gt;")
      if (!inside && /^#+ /) { sub(/^#+ /, ""); print "<h2>" $0 "</h2>"; next }
      print
    }' "$page" >"$html"
  lines=$(wc -l <"$page")
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --window-size=1500,$((lines * 18 + 200)) --screenshot="$out/page-$name.png" \
    "file://$(realpath "$html")" 2>/dev/null
  echo "$out/page-$name.png"
done
