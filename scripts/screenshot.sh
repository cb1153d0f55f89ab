#!/usr/bin/env bash
# Takes a screenshot of the editor window with a circuit open, under a private X server.
#   bash scripts/screenshot.sh [--size WxH] [--zoom PERCENT] [--circuit FILE] [--display :N] OUT.png
# Defaults: 1600x1000, 100 %, data/examples/transistor-amplifier.obx, display :97. The pointer
# rests over the drawing, so the symbol under it shows in the preview colour. Settings and data
# go to a temporary folder: the user's own are never read or changed.
# Refresh the README's picture with: bash scripts/screenshot.sh docs/window.png
set -euo pipefail
cd "$(dirname "$0")/.."

size=1600x1000
zoom=100
circuit=data/examples/transistor-amplifier.obx
display=:97
out=
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --zoom) zoom=$2; shift 2 ;;
    --circuit) circuit=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
[ -n "$out" ] || { echo "usage: $0 [--size WxH] [--zoom P] [--circuit FILE] [--display :N] OUT.png" >&2; exit 2; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
[ -x build/ombrex ] || { echo "build/ombrex is missing: run scripts/run.sh or scripts/test.sh first" >&2; exit 2; }

home=$(mktemp -d)
xvfb=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/config/ombrex" "$home/data" "$home/state" "$home/runtime"
chmod 700 "$home/runtime"
printf '[view]\nzoom=%s\n' "$zoom" > "$home/config/ombrex/ombrex.ini"

Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state \
  XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=xcb ./build/ombrex >/dev/null 2>&1 &
app=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name 'Ombrex' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1

# File menu, second entry: open a circuit; the file dialog takes the path.
xdotool windowfocus "$window" 2>/dev/null || true
sleep 0.3
xdotool key alt+f
sleep 0.5
xdotool key Down Return
sleep 1.5
xdotool type --delay 20 "$(realpath "$circuit")"
xdotool key Return
sleep 1.5

# The pointer over an empty part of the drawing: the current symbol follows it as a preview.
eval "$(xdotool getwindowgeometry --shell "$window")"
cell_x=$(( 62 * zoom / 100 ))
xdotool mousemove $(( X + 60 + 7 * cell_x )) $(( Y + 100 + 12 * 14 * zoom / 100 ))
sleep 0.3
xdotool mousemove_relative 3 3
sleep 1
import -window root "$out"
echo "wrote $out"
