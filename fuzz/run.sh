#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for
# the given number of seconds (default 40), one after the other, from its
# seeds in full length: the sample description files, the sample parameter,
# motor and application files, fuzz/seeds/<target>. Inputs the fuzzer finds
# go to a scratch corpus; a crash stops the run and leaves its input in the
# working folder (crash-*), to be replayed with build-fuzz/bin/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
jobs=$(nproc)

targets="fuzz_DescriptionFile fuzz_TelegramReceive fuzz_ParamFile fuzz_SettingsFile"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANE_FUZZ=ON >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$jobs" --target $targets

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in $targets; do
  corpus=$scratch/$target
  mkdir -p "$corpus"
  cp fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1)
  case $target in
    fuzz_DescriptionFile)
      cp resources/QLPar*.ini "$corpus"/
      # Longer than the longest sample, so every section of it is read.
      options+=(-max_len=131072 -dict=fuzz/fuzz_DescriptionFile.dict) ;;
    fuzz_ParamFile)
      cp resources/ApplicationSamples/*.txt "$corpus"/
      find resources/MotorFiles -name '*.mof' -exec cp {} "$corpus"/ \;
      options+=(-max_len=16384) ;;
    *)
      options+=(-max_len=4096) ;;
  esac
  echo "== $target: ${seconds} s"
  build-fuzz/bin/"$target" "${options[@]}" "$corpus"
done
