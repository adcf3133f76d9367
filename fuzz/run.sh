#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for
# the given number of seconds (default 40), one after the other, from its
# seeds in full length: the sample description files, the sample parameter,
# motor and application files, fuzz/seeds/<target>. Inputs the fuzzer finds
# go to a scratch corpus.
#
# Every target runs whatever an earlier one found, and the run fails at the
# end if one of them crashed or hung. A crash leaves its input in the working
# folder (<target>-crash-*, -leak-*, -oom-*), to be replayed with
# build-fuzz/bin/<target> <file>.
#
# An input that passes the time-out while the fuzzer runs is not yet a hang:
# on a busy machine an input that takes under a second can take longer than
# any time-out a fuzzer can live with. It is run once more alone, the fuzzer
# stopped, with a far longer time-out. One that still does not end there is a
# hang (<target>-timeout-*, the run fails); one that ends is only slow: it is
# kept as <target>-slow-* for whoever looks at speed, and the target goes on
# for the rest of its time. A slow input leaves the corpus: the fuzzer runs
# its whole corpus again when it starts again, so a slow one left there would
# pass the time-out at every start and the target would fuzz nothing more.
# libFuzzer's own slow units (as slow as the time-out, yet ended before its
# alarm came) are kept and leave the corpus alike.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
jobs=$(nproc)
# Per input while fuzzing, and for a timed-out input alone.
timeout_fuzzing=20
timeout_alone=60
timeout_exit=70

targets="fuzz_DescriptionFile fuzz_TelegramReceive fuzz_ParamFile fuzz_SettingsFile"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANE_FUZZ=ON >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$jobs" --target $targets

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=()

# Moves what the last round left in the findings folder to the working folder
# under the target's name; a slow input, libFuzzer's slow units among them,
# as <target>-slow-* and out of the corpus.
keep_findings() {
  local target=$1 corpus=$2 file name same
  for file in "$scratch"/findings/*; do
    [[ -e $file ]] || continue
    name=$(basename "$file")
    if [[ $name == slow-* ]]; then
      name=${name#slow-unit-}
      name=slow-${name#slow-}
      while IFS= read -r -d '' same; do
        if cmp -s "$file" "$same"; then
          rm -f "$same"
        fi
      done < <(find "$corpus" -type f -size "$(stat -c %s "$file")c" -print0)
    fi
    mv "$file" "$target-$name"
    echo "== $target: input kept as $target-$name"
  done
}

for target in $targets; do
  corpus=$scratch/$target
  mkdir -p "$corpus"
  cp fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  options=(-timeout="$timeout_fuzzing" -timeout_exitcode="$timeout_exit" -report_slow_units="$timeout_fuzzing"
           -print_final_stats=1)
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

  end=$((SECONDS + seconds))
  while (( SECONDS < end )); do
    left=$((end - SECONDS))
    echo "== $target: ${left} s"
    rm -rf "$scratch"/findings && mkdir "$scratch"/findings
    status=0
    # libFuzzer ends a hung input itself; the outer limit is for a hang that
    # keeps even its alarm from running. On SIGABRT libFuzzer still writes
    # the input it was working on.
    timeout -s ABRT -k 10 $((left + timeout_fuzzing + 60)) \
      build-fuzz/bin/"$target" "${options[@]}" -max_total_time="$left" -artifact_prefix="$scratch/findings/" \
      "$corpus" || status=$?
    if (( status == 0 )); then
      keep_findings "$target" "$corpus"
      break
    fi
    timed_out=$(find "$scratch"/findings -name 'timeout-*' | head -n 1)
    if (( status != timeout_exit )) || [[ -z $timed_out ]]; then
      if (( status == 124 || status == 137 )); then
        # The signal that ended it makes libFuzzer call its input a crash.
        for file in "$scratch"/findings/crash-*; do
          if [[ -e $file ]]; then
            mv "$file" "$scratch/findings/timeout-${file##*/crash-}"
          fi
        done
        failures+=("$target: the fuzzer did not end")
      else
        failures+=("$target: ended with status $status")
      fi
      keep_findings "$target" "$corpus"
      break
    fi
    echo "== $target: $(basename "$timed_out") passed ${timeout_fuzzing} s; once more alone"
    started=$SECONDS
    status=0
    timeout -k 10 $((timeout_alone + 60)) \
      build-fuzz/bin/"$target" -timeout="$timeout_alone" -timeout_exitcode="$timeout_exit" \
      -artifact_prefix="$scratch/findings/again-" "$timed_out" || status=$?
    if (( status != 0 )); then
      rm -f "$scratch"/findings/again-*
      keep_findings "$target" "$corpus"
      if (( status == timeout_exit || status == 124 || status == 137 )); then
        failures+=("$target: an input does not end within ${timeout_alone} s alone")
      else
        failures+=("$target: an input that passed the time-out ends with status $status alone")
      fi
      break
    fi
    mv "$timed_out" "$scratch/findings/slow-${timed_out##*/timeout-}"
    echo "== $target: it ends in $((SECONDS - started)) s alone: slow, no hang"
    keep_findings "$target" "$corpus"
  done
done

if (( ${#failures[@]} > 0 )); then
  printf '== failed: %s\n' "${failures[@]}"
  exit 1
fi
