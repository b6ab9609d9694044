#!/usr/bin/env bash
# The scale benchmark: whole interactomes and generated pairs of tens of
# thousands of proteins, each run once as a user would (2 workers,
# --objective s3 --islands 4, --maxsecs 120) under an address-space limit.
# Per pair: exit status, wall seconds, peak memory, seconds to the first
# round, rounds a minute and the annealers' moves per second after it, S3
# (and NC where true pairs exist);
# with --before, the same for an older binary and the ratios. See
# docs/benchmarks.md.
#
#   bench/scale.sh [--before BINARY] [--binary BINARY] [--work DIR] [--sizes "N ..."]
#                  [--biogrid DIR] [--secs S] [--limit KIB]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

before=""
binary=""
work="${TMPDIR:-/tmp}/tolvar-bench"
sizes="10000 20000 30000"
biogrid="$root/../shared/data/biogrid"
secs=120
limit=16000000
while [ $# -gt 0 ]; do
    case "$1" in
        --before) before=$(realpath "$2"); shift ;;
        --binary) binary=$(realpath "$2"); shift ;;
        --work) work="$2"; shift ;;
        --sizes) sizes="$2"; shift ;;
        --biogrid) biogrid=$(realpath "$2"); shift ;;
        --secs) secs="$2"; shift ;;
        --limit) limit="$2"; shift ;;
        *) echo "Usage: bench/scale.sh [--before BINARY] [--binary BINARY] [--work DIR] [--sizes \"N ...\"] [--biogrid DIR] [--secs S] [--limit KIB]"
           exit 2 ;;
    esac
    shift
done

. bench/build.sh
if [ -n "$binary" ]; then build_bench_targets make-example-networks; after=$binary
else build_bench_targets tolvar make-example-networks; after="$build/tolvar"; fi
mkdir -p "$work"
work=$(realpath "$work")

# Mean degree 30: 15 links a protein in the first network; the second is a
# renamed copy with 5 % of its links moved, each protein similar to its true
# partner and to five others.
generate() {  # dir proteins
    [ -f "$1/similarity.tsv" ] || { mkdir -p "$1" && "$build/tools/make-example-networks" --proteins "$2" \
        --links $(($2 * 15)) --noise 0.05 --seed 20240613 --extras "$1" >/dev/null; }
}

# One run in the work folder (its report lands there, never beside the
# inputs) with the profile on, under the address-space limit and a timeout
# that leaves room for a slow preparation. Its output goes to $out, the wall
# seconds, peak KiB and exit status to $out.time.
run() {  # out binary args...
    local out=$1 bin=$2
    shift 2
    (cd "$work" && ulimit -v "$limit" && TOLVAR_PROFILE=1 /usr/bin/time -f "%e %M %x" -o "$out.time" \
        timeout $((secs + 900)) "$bin" "$@" --objective s3 --islands 4 --threads 2 --maxsecs "$secs" \
        --no-prematch --seed 1 --no-save --no-workfiles >"$out" 2>&1) || true
}

declare -A result
measure() {  # label binary args...
    local label=$1 bin=$2
    shift 2
    local out="$work/scale.$label"
    run "$out" "$bin" "$@"
    # A failed command's line comes first; the figures are the last line.
    read -r wall peak status < <(tail -n 1 "$out.time") || true
    result[$label.status]=${status:--}
    result[$label.wall]=${wall:--}
    result[$label.peak]=${peak:--}
    # The annealers print their moves per second (since their start) each
    # round: the last line of each island, summed.
    local figures
    figures=$(awk '/first round done/ { first = $3 } /rounds ended/ { last = $3 } /^Done round/ { n++ }
                   match($0, /^Island [0-9]+ annealer: [0-9]+ moves, [0-9]+ moves\/s/) {
                       split($0, w, " "); rate[w[2]] = w[6] }
                   /^S3:/ { s3 = $2 } /^NC:/ { nc = $2 }
                   END { for (k in rate) moves += rate[k]
                         printf "%s %s %s %s %s", first == "" ? "-" : first,
                                (first != "" && last > first && n > 1) ? sprintf("%.0f", (n - 1) / (last - first) * 60) : "-",
                                moves == "" ? "-" : moves, s3 == "" ? "-" : s3, nc == "" ? "-" : nc }' "$out")
    read -r result[$label.first] result[$label.rounds] result[$label.moves] result[$label.s3] result[$label.nc] \
        <<<"$figures"
    result[$label.why]=$(grep -m1 -o 'Out of memory[^"]*' "$out" || true)
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else printf "-" }'; }

compare() {  # name args...
    local name=$1
    shift
    echo "== $name"
    measure "$name.after" "$after" "$@"
    [ -z "$before" ] || measure "$name.before" "$before" "$@"
    printf "  %-32s %12s %12s %8s\n" "" current before ratio
    for key in status wall peak first rounds moves s3 nc; do
        local label
        case $key in
            status) label="exit status" ;;
            wall) label="wall (s)" ;;
            peak) label="peak memory (KiB)" ;;
            first) label="first round done (s)" ;;
            rounds) label="rounds a minute" ;;
            moves) label="moves/s (islands summed)" ;;
            s3) label="S3" ;;
            nc) label="NC" ;;
        esac
        local a=${result[$name.after.$key]:--} b=${result[$name.before.$key]:--}
        printf "  %-32s %12s %12s %8s\n" "$label" "$a" "$b" "$( [ -n "$before" ] && [ "$key" != status ] && ratio "$a" "$b" || echo -)"
    done
    for side in after before; do
        local why=${result[$name.$side.why]:-}
        [ -z "$why" ] || echo "  $side: $why"
    done
}

echo "tolvar scale benchmark: --objective s3 --islands 4, 2 workers, $secs s, ulimit -v $limit; work files in $work"
if [ -f "$biogrid/yeast.el" ]; then
    compare biogrid --groups yeast human --el "$biogrid/yeast.el" yeast --el "$biogrid/human.el" human
fi
for size in $sizes; do
    dir="$work/scale-$size"
    generate "$dir" "$size"
    compare "generated-$size" --groups A B --sif "$dir/netA.sif" A --sif "$dir/netB.sif" B \
        --seqsim "$dir/similarity.tsv" A --truth "$dir/truth.tsv" --undirected
done
