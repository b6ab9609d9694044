#!/usr/bin/env bash
# Builds tolvar and its tests from scratch and runs the whole suite.
# TOLVAR_SANITIZE=address,undefined or thread builds an instrumented copy;
# TOLVAR_TEST_LABEL limits the run to the suites carrying that ctest label.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir="${TOLVAR_BUILD_DIR:-build}"
rm -rf "$build_dir"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVAR_SANITIZE="${TOLVAR_SANITIZE:-}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
label_args=()
if [ -n "${TOLVAR_TEST_LABEL:-}" ]; then label_args=(-L "$TOLVAR_TEST_LABEL"); fi
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "${label_args[@]}"
