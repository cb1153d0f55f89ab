#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a while on a copy of its corpus in fuzz/corpus/<name>/.
#   bash scripts/fuzz.sh            60 seconds per target
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh
#   bash scripts/fuzz.sh asc        one target only
# Each starts from its corpus, the shipped examples and the test fixtures of its kind, and takes
# inputs up to 64 KB, the size of real circuits and schematics. Inputs found new are left in
# build-fuzz/corpus/<name>/; a crash stops the script with the input saved as build-fuzz/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREX_FUZZ=ON \
  -DOMBREX_GUI=OFF -DOMBREX_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
targets=(replay library magline_table asc lines)
if [ $# -gt 0 ]; then targets=("$@"); fi
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"
# The files of each kind the project ships or tests with, as seeds beside the corpus.
seeds() {
  case "$1" in
    replay | lines) ls data/examples/*.obx tests/fixtures/render/*.obx \
      tests/fixtures/import/schematics/*.obx ;;
    asc) ls tests/fixtures/import/*.asc tests/fixtures/import/schematics/*.asc ;;
    library) ls data/component*.ini tests/fixtures/symbols/*.ini ;;
    magline_table) ls data/autoline.ini tests/fixtures/render/*.autoline ;;
  esac
}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  rm -rf "build-fuzz/seeds/$target"
  mkdir -p "build-fuzz/seeds/$target"
  seeds "$target" | while read -r file; do cp "$file" "build-fuzz/seeds/$target/"; done
  echo "fuzzing $target for ${seconds}s"
  # With pipefail a crash fails the pipeline, and set -e ends the script.
  (cd build-fuzz && "./${target}_fuzzer" -max_total_time="$seconds" -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$PWD/" "corpus/$target" "../fuzz/corpus/$target" \
    "seeds/$target" 2>&1 | tail -12)
done
