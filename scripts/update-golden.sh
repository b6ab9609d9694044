#!/usr/bin/env bash
# Records the golden runs (tests/main/golden) anew with the current build, then
# shows how they changed. Only for a change meant to alter what tolvar
# computes or writes: review the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${TOLVAR_BUILD_DIR:-build}"
[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target test_main >/dev/null
TOLVAR_UPDATE_GOLDEN=1 "$build_dir/tests/test_main" --gtest_filter='GoldenRun.*' >/dev/null
git diff --stat -- tests/main/golden
