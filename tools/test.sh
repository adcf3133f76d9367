#!/usr/bin/env bash
# Fresh machine to passing tests: installs what is missing, configures,
# builds and runs every test tier (unit, gui, drive).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
