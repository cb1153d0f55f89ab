#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   bash scripts/test.sh             the normal build (build/)
#   bash scripts/test.sh --sanitize  with AddressSanitizer and UndefinedBehaviorSanitizer
#                                    (build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DOMBREX_SANITIZE=ON -DOMBREX_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
cd "$dir"
# The window tests run on Qt's offscreen platform; no display is needed.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
