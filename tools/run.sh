#!/usr/bin/env bash
# Fresh machine to a running program: installs what is missing, builds the
# program and the virtual drive, starts the drive with the sample description
# file of set 12 on a pseudo-terminal and the program on it, in a settings
# folder of its own, as a new user would first see it. The drive ends with
# the program. Arguments go to the program (e.g. /L=English).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target corvane corvane-vdrive numkit

bin=build/bin
work=$(mktemp -d)
drive_pid=
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$drive_pid" ]; then
    kill "$drive_pid" 2>/dev/null || true
    wait "$drive_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The drive ends when its standard input closes: a pipe held open on
# descriptor 3 keeps it running until this script ends. It keeps the time of
# its line rate, so a program set to another rate (Options > Communication)
# loses the drive as it would on a real line. A session of its own keeps it
# out of the terminal's Ctrl+C and hang-up, which end the program: the
# program's last writes still reach it.
mkfifo "$work/drive-in"
setsid "$bin/corvane-vdrive" --desc "$bin/QLPar012.ini" --line-time --log "$work/frames.log" \
  <"$work/drive-in" >"$work/drive-out" &
drive_pid=$!
exec 3>"$work/drive-in"

for _ in $(seq 100); do
  [ -s "$work/drive-out" ] && break
  kill -0 "$drive_pid" 2>/dev/null || { echo "The virtual drive did not start." >&2; exit 1; }
  sleep 0.05
done
device=$(head -n 1 "$work/drive-out")
[ -n "$device" ] || { echo "The virtual drive reported no terminal." >&2; exit 1; }
echo "Virtual drive on $device (node 1, 9600 baud, parameter set 12)"

mkdir -p "$work/config"
CORVANE_COM1="$device" XDG_CONFIG_HOME="$work/config" "$bin/corvane" "$@"
