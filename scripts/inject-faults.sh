#!/usr/bin/env bash
# Fault injection against a built tolvar; not part of the suite, since where
# a kill lands (or memory runs out) depends on timing. Three parts:
#  kill: SIGKILL at random moments while a run autosaves every second, many
#        times; after each kill the state file must be the previous complete
#        one or a new complete one, and must resume.
#  memory: a population far too large under ulimit -v, at several limits and
#        thread counts: exit 1 with a message, the state untouched.
#  full: (needs root for mount) a small tmpfs that fills up, and the same
#        place remounted read-only, for the state file, the report, the log
#        and the work files: a clear message, nothing earlier destroyed, a
#        truthful exit status.
# Usage: scripts/inject-faults.sh [build dir] [kill trials]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tolvar="$(cd "${1:-$root/build}" && pwd)/tolvar"
trials="${2:-100}"
work="$(mktemp -d)"
mnt="$work/mnt"
cleanup() {
  cd /
  if mountpoint -q "$mnt" 2>/dev/null; then umount "$mnt"; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
cp "$root/examples/netA.sif" "$root/examples/netB.sif" .
nets=(--groups netA netB --sif netA.sif netA --sif netB.sif netB --threads 2)

# A state file is complete when it holds the round count, the 36 settings,
# PREPARE and whole agent records, and ends with a line feed.
complete() {
  local file="$1"
  [ -s "$file" ] && [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] || return 1
  head -n 1 "$file" | grep -q '^ITERATIONS [0-9]*$' || return 1
  [ "$(grep -c '^V ' "$file")" -eq 36 ] && grep -qx PREPARE "$file" || return 1
  local agents lives healths
  agents=$(grep -c '^AGENT ' "$file"); lives=$(grep -c '^AGENT_LIFE ' "$file")
  healths=$(grep -c '^AGENT_HEALTH ' "$file")
  [ "$agents" -gt 0 ] && [ "$agents" -eq "$lives" ] && [ "$agents" -eq "$healths" ]
}

fail() { echo "FAULT: $*"; exit 1; }

echo "== kill: $trials trials"
"$tolvar" "${nets[@]}" --pop 2000 --save run.state --maxiter 2 >/dev/null || fail "first run"
complete run.state || fail "first state incomplete"
killed_in_save=0 lost=0
for trial in $(seq 1 "$trials"); do
  cp run.state before.state
  "$tolvar" --resume run.state --threads 2 --autosave 1 >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v seed="$trial" 'BEGIN { srand(seed); printf "%.3f", 1.5 + rand() * 2.5 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # A temporary file exists only while a save writes: the kill hit one.
  if compgen -G "run.state*.tmp-*" >/dev/null; then killed_in_save=$((killed_in_save + 1)); fi
  if ! complete run.state; then
    lost=$((lost + 1))
    cp run.state "broken-$trial.state"
    fail "trial $trial: incomplete state file (kept as broken-$trial.state)"
  fi
  if ! cmp -s run.state before.state; then
    before=$(head -n 1 before.state | cut -d' ' -f2); after=$(head -n 1 run.state | cut -d' ' -f2)
    [ "$after" -ge "$before" ] || fail "trial $trial: state went back from round $before to $after"
  fi
  rm -f run.state.tmp-* run.state.txt.tmp-*
  # Resuming costs a whole preparation: check it every tenth trial and at the end.
  if [ $((trial % 10)) -eq 0 ] || [ "$trial" -eq "$trials" ]; then
    "$tolvar" --resume run.state --threads 2 --maxiter 1 --no-save >resume.log 2>&1 || fail "trial $trial: resume exit $?"
    grep -q "=== Loaded state ===" resume.log || fail "trial $trial: state did not load"
    ! grep -q "Failed to exec" resume.log || fail "trial $trial: a line failed on resume"
  fi
done
echo "kill: $trials trials, $killed_in_save killed inside a save, $lost incomplete state files"

echo "== memory: a population that cannot fit under an address-space limit"
# Wherever memory runs out (main thread or worker, while scouts are queued or
# run) the run must end with a message and exit 1, never a signal or a hang,
# and leave the earlier state as it was.
cp run.state mem.state
memory_trials=0
for limit in 100000 150000 200000 250000 300000 400000 600000; do
  for threads in 1 2 8 64; do
    set +e
    (ulimit -c 0; ulimit -v "$limit"; timeout 300 "$tolvar" --groups netA netB --sif netA.sif netA --sif netB.sif netB \
      --pop 1000000 --threads "$threads" --save mem.state --maxiter 2 >memory.log 2>&1)
    status=$?
    set -e
    memory_trials=$((memory_trials + 1))
    [ "$status" -eq 1 ] || { tail -n 5 memory.log; fail "memory: limit $limit, $threads threads: exit $status instead of 1"; }
    grep -qE "Error: Out of memory, nothing saved|ThreadPool ERROR: Failed to start thread!" memory.log ||
      fail "memory: limit $limit, $threads threads: no message"
    cmp -s run.state mem.state || fail "memory: limit $limit, $threads threads: state file changed"
  done
done
echo "memory: $memory_trials limits and thread counts, each ended with exit 1 and a message, state intact"

echo "== full: small tmpfs and read-only place"
mkdir -p "$mnt"
if ! mount -t tmpfs -o size=256k tmpfs "$mnt" 2>/dev/null; then
  echo "full: cannot mount a tmpfs here (not root?); the suite covers a full disk with RLIMIT_FSIZE"
  exit 0
fi
cp netA.sif netB.sif "$mnt/"
cd "$mnt"
# Counted signatures are the work files that land beside the run.
nets+=(--grsig-auto netA --grsig-auto netB)
# A first run that fits leaves files to protect.
"$tolvar" "${nets[@]}" --pop 4 --save run.state --maxiter 1 --logfile run.log >"$work/first.log" 2>&1 || fail "tmpfs first run"
cp run.state run.state.txt "$work/"
ls grsig-*.sigs >/dev/null || fail "no work files written"
# Fill the disk, then run again: the saves must fail, and say so, and keep the old files.
dd if=/dev/zero of=filler bs=4k 2>/dev/null || true
set +e
"$tolvar" "${nets[@]}" --pop 4 --save run.state --maxiter 1 --logfile run.log >"$work/full.log" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || { cat "$work/full.log"; fail "full disk: exit $status instead of 1"; }
grep -q "FAILED to open file for writing: run.state" "$work/full.log" || { tail -n 20 "$work/full.log"; fail "full disk: no state message"; }
grep -q "ProgramState: cause: No space left on device" "$work/full.log" || fail "full disk: no cause"
cmp -s run.state "$work/run.state" || fail "full disk: state file changed"
cmp -s run.state.txt "$work/run.state.txt" || fail "full disk: report changed"
! ls ./*.tmp-* 2>/dev/null || fail "full disk: temporary files left"
echo "full disk: exit 1, messages given, earlier state and report intact"
rm -f filler grsig-*.sigs
# Counted signatures that cannot be written on a full disk leave nothing
# partial behind, and the run, whose state would name them, stops and says so.
dd if=/dev/zero of=filler bs=4k 2>/dev/null || true
set +e
"$tolvar" "${nets[@]}" --pop 4 --save run.state --maxiter 1 --no-save >"$work/workfull.log" 2>&1
status=$?
set -e
rm -f filler
[ "$status" -eq 1 ] || fail "full disk, work files: exit $status instead of 1"
grep -q "ERROR: Failed to write graphlet signatures" "$work/workfull.log" || fail "full disk, work files: no message"
for file in grsig-*.sigs ./*.tmp-*; do
  [ -e "$file" ] || continue
  fail "full disk, work files: $file left behind"
done
cmp -s run.state.txt "$work/run.state.txt" || fail "full disk, work files: report changed"
echo "full disk, work files: none left half-written, exit 1 with a message"
# Read-only: the run must stop before any work, with the reason.
mount -o remount,ro "$mnt"
set +e
"$tolvar" "${nets[@]}" --pop 4 --save run.state --maxiter 1 >"$work/ro.log" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "read-only: exit $status instead of 1"
grep -q "cannot be written: Read-only file system" "$work/ro.log" || fail "read-only: no reason given"
! grep -q "Prepare:" "$work/ro.log" || fail "read-only: work began before the check"
cmp -s run.state "$work/run.state" || fail "read-only: state file changed"
# A read-only log only warns; here the state goes elsewhere.
set +e
(cd "$work" && "$tolvar" "${nets[@]}" --pop 4 --save ok.state --maxiter 1 --logfile "$mnt/run.log" >"$work/rolog.log" 2>&1)
status=$?
set -e
[ "$status" -eq 0 ] || fail "read-only log: exit $status instead of 0"
grep -q "WARNING: Failed to open log file" "$work/rolog.log" || fail "read-only log: no warning"
echo "read-only: state/report refused up front with exit 1; log warned and the run went on"
echo "no faults found"
