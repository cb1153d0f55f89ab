#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests (ngspice simulates the netlists), the
# screenshots and the package check need, if missing.
set -euo pipefail
packages=(
  build-essential cmake g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth imagemagick poppler-utils xclip xdotool
  dpkg-dev file desktop-file-utils appstream
  clang-format ccache
  ngspice
)
# --browser: also headless Chromium, for scripts/unicode-page.sh's screenshots of a page.
if [ "${1:-}" = "--browser" ]; then
  packages+=(chromium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
