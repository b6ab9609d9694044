#!/usr/bin/env bash
# Built-in graphlet orbit counting: wall and processor seconds with one and
# with two workers, measured in one run, and peak memory, on generated
# networks (one of them with a hub of 6,785 partners) and, with --yeast, on
# the noisy-yeast networks, whose counts are also checked row for row against
# their signature files. The plain enumerator runs on a small network beside
# the counter. See "Benchmarks" in the README.
#
#   bench/graphlets.sh [--yeast DIR] [--work DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

yeast=""
work="${TMPDIR:-/tmp}/tolvar-bench-graphlets"
while [ $# -gt 0 ]; do
    case "$1" in
        --yeast) yeast=$(realpath "$2"); shift ;;
        --work) work="$2"; shift ;;
        *) echo "Usage: bench/graphlets.sh [--yeast DIR] [--work DIR]"; exit 2 ;;
    esac
    shift
done

build="$root/build-bench"
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVAR_BUILD_TESTS=OFF -DTOLVAR_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target make-example-networks bench_graphlet_count >/dev/null
mkdir -p "$work"
work=$(realpath "$work")
status=0

count() {  # network.sif [bench options]
    local out="$work/$(basename "$1").out"
    /usr/bin/time -f "peak memory %M KiB" -o "$out.time" "$build/bench/bench_graphlet_count" "$@" >"$out" 2>&1 ||
        status=1
    grep -v '^ThreadPool\|^Worker thread' "$out" | sed 's/^/  /'
    sed 's/^/  /' "$out.time"
}

generated() {  # name proteins [generator options]
    local dir="$work/$1"
    [ -f "$dir/netA.sif" ] || { mkdir -p "$dir" && "$build/tools/make-example-networks" --proteins "$2" \
        --seed 20240613 "${@:3}" "$dir" >/dev/null; }
    echo "$dir/netA.sif"
}

echo "== enumeration against the built-in counter"
count "$(generated small 150)" --brute
for size in 1004 5500 9500; do
    echo "== generated, $size proteins"
    count "$(generated "generated-$size" "$size")"
done
echo "== generated, 8283 proteins, one hub of 6785 partners"
count "$(generated hub 8283 --hub 6785)"
if [ -n "$yeast" ]; then
    for network in "$yeast"/syeast*.sif; do
        echo "== $(basename "$network")"
        count "$network" --sigs "${network%.sif}.sigs"
    done
fi
exit $status
