#!/usr/bin/env bash
# Fresh machine to passing tests: installs what is missing, configures,
# builds, runs the description-file reader under libFuzzer for a bounded
# time, then every test tier (unit, gui, drive).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"

# The fuzz target needs clang; it is seeded with the sample description files.
if command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANE_FUZZ=ON
  cmake --build build-fuzz -j "$jobs" --target fuzz_ParIniReader
  corpus=$(mktemp -d)
  cp resources/QLPar*.ini "$corpus"/
  build-fuzz/fuzz/fuzz_ParIniReader -max_total_time=60 -max_len=16384 -print_final_stats=1 "$corpus"
  rm -rf "$corpus"
fi

ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
