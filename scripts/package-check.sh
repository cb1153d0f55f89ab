#!/usr/bin/env bash
# Builds the Debian package from build/, validates its desktop entry and metainfo, installs it
# with apt as a user would, runs the installed copy (--version, render of an installed example,
# the window under a private X server with a language switch) and removes the package again.
#   bash scripts/package-check.sh [--screenshot OUT.png]
# It needs root or sudo, and refuses to run where an ombrex package is installed already.
set -euo pipefail
cd "$(dirname "$0")/.."

screenshot=
if [ "${1:-}" = "--screenshot" ]; then screenshot=$(realpath "$2"); fi

bash scripts/deps.sh
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if dpkg-query -W -f='${Status}' ombrex 2>/dev/null | grep -q "install ok installed"; then
  echo "package-check: an ombrex package is installed already; remove it first" >&2
  exit 2
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target ombrex
rm -f build/ombrex_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(realpath build/ombrex_*.deb)
echo "package-check: built $(basename "$deb")"

work=$(mktemp -d)
installed=
xvfb=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  if [ -n "$installed" ]; then
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get remove -y -qq -o DPkg::Lock::Timeout=600 ombrex >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

# What the package holds, before it touches the system.
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/ombrex.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.ombrex.ombrex.metainfo.xml"
depends=$(dpkg-deb -f "$deb" Depends)
echo "package-check: Depends: $depends"
grep -q libqt6widgets6 <<<"$depends" || fail "the dependencies lack the Qt libraries"

"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >/dev/null
installed=1

# Everything below runs the installed copy, as a user without any data of their own.
mkdir -p "$work/home" "$work/config" "$work/data" "$work/state" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime
[ "$(command -v ombrex)" = /usr/bin/ombrex ] || fail "ombrex is not /usr/bin/ombrex"
version=$(sed -n 's/^project(ombrex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
ombrex --version | tee "$work/version"
grep -q "^Ombrex $version" "$work/version" || fail "--version does not name $version"

example=/usr/share/ombrex/examples/opamp-inverting.obx
ombrex render "$example" >"$work/installed.txt"
./build/ombrex render data/examples/opamp-inverting.obx >"$work/built.txt"
cmp -s "$work/installed.txt" "$work/built.txt" || fail "render of the installed example differs"
[ -f /usr/share/mime/application/x-ombrex-circuit.xml ] || fail "the .obx type is not registered"

# The window from the installed copy, on the first display number that is free.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb
ombrex "$example" >"$work/window.log" 2>&1 &
app=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name 'Ombrex' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the window did not appear"
sleep 1
xdotool windowfocus "$window" 2>/dev/null || true
sleep 0.3
# The language menu is the seventh (File, Clipboard, Edit, View, Symbol, Circuit, Language):
# open the first with its key and walk right: its first language (German) is highlighted. Take
# it and confirm the restart message.
xdotool key alt+f
sleep 0.4
xdotool key Right Right Right Right Right Right
sleep 0.4
[ -n "$screenshot" ] && import -window root "${screenshot%.png}-menu.png"
xdotool key Return
sleep 1
[ -n "$screenshot" ] && import -window root "$screenshot"
xdotool key Return
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the window ended"

mine=$XDG_DATA_HOME/ombrex
[ "$(head -c 10 "$mine/menu.ini" 2>/dev/null)" = "language=1" ] || fail "the language was not written"
cmp -s "$mine/menu.bak" /usr/share/ombrex/menu.ini || fail "menu.bak is not the installed menu.ini"
cmp -s /usr/share/ombrex/menu.ini data/menu.ini || fail "the installed menu.ini was changed"
kill "$app"
wait "$app" 2>/dev/null || true
app=

"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get remove -y -qq -o DPkg::Lock::Timeout=600 ombrex >/dev/null
installed=
[ ! -e /usr/bin/ombrex ] && [ ! -e /usr/share/ombrex ] || fail "files stayed after removal"
echo "package-check: installed, ran, switched the language and removed $(basename "$deb")"
