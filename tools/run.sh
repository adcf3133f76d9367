#!/usr/bin/env bash
# Fresh machine to a running program: installs what is missing and builds.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
