#!/usr/bin/env bash
# Peak memory of the window opening a large text file as ASCII, the whole process measured by
# /usr/bin/time -v: the empty window, then the window opening text files just under the 32 MB
# the readers take, one of drawing-like lines and one of empty lines (the most lines there are). The window ends after its first paint (OMBREX_QUIT_AFTER_FIRST_PAINT), with
# private settings and recovery folders.
#   bash bench/ascii_open_peak.sh [BUILD_DIR]     (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import os, sys
for name, block in (("lines.txt", "".join(f"R{i} 4k7 ---[===]--- \n" for i in range(1000))),
                    ("empty-lines.txt", "\n" * 4096)):
    with open(os.path.join(sys.argv[1], name), "w") as f:
        size = 0
        while size + len(block) < (32 << 20) - 16:
            f.write(block)
            size += len(block)
PY
peak() {
  env HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" QT_QPA_PLATFORM=offscreen \
    OMBREX_QUIT_AFTER_FIRST_PAINT=1 /usr/bin/time -v "$build/ombrex-window" "$@" \
    2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
empty=$(peak)
printf '%-40s %8d KB\n' "empty window" "$empty"
for name in lines.txt empty-lines.txt; do
  opened=$(peak "$work/$name")
  printf '%-40s %8d KB (%d KB more)\n' "opening $name ($(($(stat -c %s "$work/$name") >> 20)) MB)" \
    "$opened" $((opened - empty))
done
