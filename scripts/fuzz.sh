#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz/ and
# runs each for the given seconds on a copy of its seed corpus, one after the
# other, printing the executions per target. Any crash, leak, timeout or
# sanitizer report fails the script; the input that caused it is kept in the
# work folder, which is kept then, and named in the output.
#   scripts/fuzz.sh [seconds per target] [target ...]
# TOLVAR_FUZZ_WORK names a folder that keeps the grown corpora between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
seconds="${1:-10}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(ntw sif el net gw graphlets blast matrixfile seqsim statefile cmdline); fi

scripts/install-deps.sh
build_dir="${TOLVAR_FUZZ_BUILD_DIR:-build-fuzz}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVAR_BUILD_FUZZ=ON >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc)" >/dev/null

work="${TOLVAR_FUZZ_WORK:-}"
if [ -z "$work" ]; then work="$(mktemp -d)"; fi
mkdir -p "$work"
# Every execution writes its input to a file: memory-backed is much faster.
scratch="$work"
if [ -w /dev/shm ]; then scratch="$(mktemp -d /dev/shm/tolvar-fuzz.XXXXXX)"; fi
trap 'rm -rf "$scratch"' EXIT
failed=0
interrupted=0
for target in "${targets[@]}"; do
  corpus="$work/corpus-$target"
  mkdir -p "$corpus" "$work/artifacts"
  log="$work/$target.log"
  # The grown corpus stays in the work folder; the seeds in the repository
  # are only read.
  status=0
  TMPDIR="$scratch" "$root/$build_dir/fuzz/fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" >"$log" 2>&1 || status=$?
  rm -rf "$scratch"/tolvar-fuzz-*
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  # An interrupt signal ends a long run early: nothing found, the rest not run.
  if grep -q 'libFuzzer: run interrupted' "$log"; then
    interrupted=1
    echo "$target: interrupted after ${runs:-?} executions ($coverage), corpus $(ls "$corpus" | wc -l) inputs"
    break
  elif [ "$status" -ne 0 ]; then
    failed=1
    echo "$target: FAILED after ${runs:-?} executions ($coverage); see $log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" | head -5 || true
  else
    echo "$target: ${runs:-?} executions, $coverage, corpus $(ls "$corpus" | wc -l) inputs"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "Logs and the failing inputs are kept in $work"
elif [ -z "${TOLVAR_FUZZ_WORK:-}" ]; then
  rm -rf "$work"
fi
if [ "$failed" -eq 0 ] && [ "$interrupted" -ne 0 ]; then exit 130; fi
exit "$failed"
