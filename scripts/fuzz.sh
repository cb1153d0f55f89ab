#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a while on a copy of its corpus in fuzz/corpus/<name>/.
#   bash scripts/fuzz.sh            60 seconds per target
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh
# Inputs found new are left in build-fuzz/corpus/<name>/; a crash stops the script with the
# input saved as build-fuzz/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREX_FUZZ=ON \
  -DOMBREX_GUI=OFF -DOMBREX_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
targets=(replay library autoline asc lines)
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "fuzzing $target for ${seconds}s"
  # With pipefail a crash fails the pipeline, and set -e ends the script.
  (cd build-fuzz && "./${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$PWD/" "corpus/$target" "../fuzz/corpus/$target" 2>&1 | tail -12)
done
