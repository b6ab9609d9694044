#!/usr/bin/env bash
# Rebuilds the example pair in this folder from the generator in tools/.
# The same seed gives the same files byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${TOLVAR_RELEASE_DIR:-build-release}"
[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLVAR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target make-example-networks >/dev/null
"$build_dir/tools/make-example-networks" --proteins 300 --noise 0.05 --seed 20240613 examples
