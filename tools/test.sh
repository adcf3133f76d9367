#!/usr/bin/env bash
# Fresh machine to passing tests: installs what is missing, configures,
# builds, runs each outside-input reader under libFuzzer for a bounded time,
# then every test tier (unit, gui, drive), and the link's tests once more
# under the address and undefined-behaviour sanitizers.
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

# The communication, remote-control and recorder tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer: their drive calls wait in
# nested event loops, where the program could free a window or the
# communication object under a caller. Unoptimized, for a shorter build.
cmake -S . -B build-sanitize -G Ninja -DCORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
sanitized=(tests/comm tests/remote tests/recorder)
cmake --build build-sanitize -j "$jobs" --target "${sanitized[@]/%//all}"
# Leaks are not looked for: the windows still open when a test's program
# ends are left to the process's end, as the program leaves them.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The random schedules of the link ran in full above; here a share of them
# looks for what only the sanitizers see.
export CORVANE_SCHEDULES=300
for dir in "${sanitized[@]}"; do
  ctest --test-dir "build-sanitize/$dir" --output-on-failure -j "$jobs" --timeout 600
done
