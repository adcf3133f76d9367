#!/usr/bin/env bash
# fuzz/run.sh against fuzzers of our own that act as libFuzzer does, in a copy
# of the source tree: one target's seed passes the time-out while it fuzzes
# and ends when run alone (slow, no hang), and the run after the restart
# writes one of libFuzzer's own slow units. The slow input is kept once, as
# <target>-slow-*, and leaves the corpus, so the restart fuzzes on rather
# than meeting it again; the slow unit is kept beside it; the run passes.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/fuzz/seeds/fuzz_SettingsFile" "$work/resources/ApplicationSamples" "$work/resources/MotorFiles" \
  "$work/build-fuzz/bin" "$work/tools"
cp "$source_dir/fuzz/run.sh" "$work/fuzz/"
touch "$work/resources/QLPar012.ini" "$work/resources/ApplicationSamples/sample.txt"
printf 'SLOW' >"$work/fuzz/seeds/fuzz_SettingsFile/slow"
printf 'plain' >"$work/fuzz/seeds/fuzz_SettingsFile/plain"
# The build is not this test's: cmake does nothing.
printf '#!/bin/sh\nexit 0\n' >"$work/tools/cmake"

cat >"$work/build-fuzz/bin/fuzzer" <<'FUZZER'
#!/usr/bin/env bash
prefix= input=
for arg in "$@"; do
  case $arg in
    -artifact_prefix=*) prefix=${arg#*=} ;;
    -*) ;;
    *) input=$arg ;;
  esac
done
if [[ -d $input ]]; then
  echo "$(basename "$0") fuzzes" >>"$FUZZ_LOG"
  for file in "$input"/*; do
    if [[ -f $file && $(cat "$file") == SLOW ]]; then
      cp "$file" "${prefix}timeout-0badc0de"
      exit 70
    fi
  done
  if [[ $(basename "$0") == fuzz_SettingsFile ]]; then
    printf 'SLOWUNIT' >"${prefix}slow-unit-5eed"
    printf 'SLOWUNIT' >"$input/5eed"
  fi
else
  echo "$(basename "$0") runs $(basename "$input") alone" >>"$FUZZ_LOG"
fi
exit 0
FUZZER
chmod +x "$work/build-fuzz/bin/fuzzer" "$work/tools/cmake"
for target in fuzz_DescriptionFile fuzz_TelegramReceive fuzz_ParamFile fuzz_SettingsFile; do
  ln -s fuzzer "$work/build-fuzz/bin/$target"
done

export FUZZ_LOG=$work/log
status=0
(cd "$work" && PATH="$work/tools:$PATH" fuzz/run.sh 5 >"$work/out" 2>&1) || status=$?
fail() {
  echo "fuzz/run.sh: $1"
  echo "--- its output:"; cat "$work/out"
  echo "--- the fuzzers' calls:"; cat "$work/log"
  exit 1
}
(( status == 0 )) || fail "ended with status $status"
kept=$(cd "$work" && shopt -s nullglob && echo fuzz_*)
[[ $kept == "fuzz_SettingsFile-slow-0badc0de fuzz_SettingsFile-slow-5eed" ]] || fail "kept '$kept'"
[[ $(cat "$work/fuzz_SettingsFile-slow-0badc0de") == SLOW ]] || fail "the slow input is not kept as it was"
[[ $(grep -c '^fuzz_SettingsFile fuzzes' "$work/log") == 2 ]] || fail "the slow input did not leave the corpus"
[[ $(grep -c 'alone' "$work/log") == 1 ]] || fail "the slow input was not run alone once"
