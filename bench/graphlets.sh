#!/usr/bin/env bash
# Built-in graphlet orbit counting: wall and processor seconds with one and
# with two workers, alternately over several runs in one process, the
# speed-up, the load average around them, and peak memory with its bytes per
# link, on generated networks of the sizes of real ones (one of them with a
# hub of 6,785 partners) and, with --yeast, on the noisy-yeast networks,
# whose counts are also checked row for row against their signature files.
# The plain enumerator runs on a small network beside the counter. See
# docs/benchmarks.md.
#
#   bench/graphlets.sh [--yeast DIR] [--work DIR] [--runs R]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

yeast=""
work="${TMPDIR:-/tmp}/tolvar-bench-graphlets"
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
        --yeast) yeast=$(realpath "$2"); shift ;;
        --work) work="$2"; shift ;;
        --runs) runs="$2"; shift ;;
        *) echo "Usage: bench/graphlets.sh [--yeast DIR] [--work DIR] [--runs R]"; exit 2 ;;
    esac
    shift
done

. bench/build.sh
build_bench_targets make-example-networks bench_graphlet_count
mkdir -p "$work"
work=$(realpath "$work")
status=0
base_kib=0  # the small network's peak: the process without a network to speak of

count() {  # network.sif [bench options]
    local out="$work/$(basename "$1").out"
    /usr/bin/time -f "%M" -o "$out.time" "$build/bench/bench_graphlet_count" "$@" --runs "$runs" >"$out" 2>&1 ||
        status=1
    grep -v '^ThreadPool\|^Worker thread' "$out" | sed 's/^/  /'
    local proteins links
    proteins=$(sed -n 's/.*: \([0-9]*\) proteins, .*/\1/p' "$out")
    links=$(sed -n 's/.* proteins, \([0-9]*\) links.*/\1/p' "$out")
    local kib
    kib=$(tail -n 1 "$out.time")
    [ "$base_kib" != 0 ] || base_kib=$kib
    # The counts themselves take 584 bytes a protein, held twice here (one
    # worker and two).
    awk -v kib="$kib" -v base="$base_kib" -v proteins="${proteins:-0}" -v links="${links:-0}" 'BEGIN {
        printf "  peak memory %d KiB; above the small network'"'"'s %d KiB: %.0f bytes per link, %.0f per protein\n",
               kib, base, links ? (kib - base) * 1024 / links : 0, proteins ? (kib - base) * 1024 / proteins : 0 }'
}

# Duplication and divergence, then links added (one end drawn by degree, the
# other half the time closing a triangle) or removed to the given count.
generated() {  # name proteins [generator options]
    local dir="$work/$1"
    [ -f "$dir/netA.sif" ] || { mkdir -p "$dir" && "$build/tools/make-example-networks" --proteins "$2" \
        --seed 20240613 "${@:3}" "$dir" >/dev/null; }
    echo "$dir/netA.sif"
}

echo "== enumeration against the built-in counter"
count "$(generated small 150)" --brute
# The sizes of syeast0, syeast25, a yeast and a human interaction network.
for size in "1004 8323" "1004 10403" "5500 31000" "9500 34000"; do
    set -- $size
    echo "== generated, $1 proteins, $2 links"
    count "$(generated "generated-$1-$2" "$1" --links "$2")"
done
echo "== generated, 8283 proteins, 19697 links, one hub of 6785 partners"
count "$(generated hub-8283-19697 8283 --hub 6785 --links 19697)"
if [ -n "$yeast" ]; then
    for network in "$yeast"/syeast*.sif; do
        echo "== $(basename "$network")"
        count "$network" --sigs "${network%.sif}.sigs"
    done
fi
exit $status
