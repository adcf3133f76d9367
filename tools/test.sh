#!/usr/bin/env bash
# Fresh machine to passing tests: installs what is missing, configures,
# builds, runs each outside-input reader under libFuzzer for a bounded time,
# then every test tier (unit, gui, drive).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"

# The fuzz targets need clang: the description file, the serial line's
# bytes, the parameter file and the settings file, 40 s each.
if command -v clang++ >/dev/null; then
  fuzz/run.sh 40
fi

ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
