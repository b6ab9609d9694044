#!/usr/bin/env bash
# The benchmark suite: preparation step times, peak memory and its tables,
# rounds and children per second with 1 and 2 workers, and the cost of one
# child, for generated pairs and (with --yeast) the noisy-yeast pair; with
# --before, the same for an older binary and the ratios of the two, measured
# in this one run. See docs/benchmarks.md.
#
#   bench/run.sh [--quick | --full] [--before BINARY] [--yeast DIR] [--work DIR] [--sizes "N ..."] [--graphlets]
#                [--repeat N] [--scale]
#
# --quick (default): pairs of 1,000 and 4,000 proteins, 100- and 400-round runs.
# --full: adds the 10,000 pair and the 5,000-against-10,000 scenario, and uses
#         300- and 1,300-round runs.
# --sizes: the generated pairs to measure instead ("" for none).
# --graphlets: also the graphlet counting benchmark, bench/graphlets.sh.
# --scale: also the scale benchmark, bench/scale.sh.
# --repeat: runs of each length and worker count, 1 and 2 workers in turn;
#           the rates take the fastest of them (default 3): a shared machine
#           slows single runs by a fifth and more.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=quick
before=""
yeast=""
sizes_given=""
sizes_set=0
graphlets=0
scale=0
repeat=3
work="${TMPDIR:-/tmp}/tolvar-bench"
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) mode=quick ;;
        --full) mode=full ;;
        --before) before=$(realpath "$2"); shift ;;
        --yeast) yeast=$(realpath "$2"); shift ;;
        --work) work="$2"; shift ;;
        --sizes) sizes_given="$2"; sizes_set=1; shift ;;
        --graphlets) graphlets=1 ;;
        --scale) scale=1 ;;
        --repeat) repeat="$2"; shift ;;
        *) echo "Usage: bench/run.sh [--quick | --full] [--before BINARY] [--yeast DIR] [--work DIR] [--sizes \"N ...\"] [--graphlets] [--repeat N] [--scale]"
           exit 2 ;;
    esac
    shift
done

. bench/build.sh
build_bench_targets tolvar make-example-networks bench_child_cost
after="$build/tolvar"
mkdir -p "$work"
work=$(realpath "$work")

if [ "$mode" = full ]; then short=300; long=1300; sizes="1000 4000 10000"; else short=100; long=400; sizes="1000 4000"; fi
[ "$sizes_set" = 0 ] || sizes=$sizes_given

# Generated pairs: duplication and divergence (partner kept with p 0.4,
# original bound with p 0.2), mean degree about 4.1 at every size, heavy
# tailed; the second network a copy with 5 % of its edges moved.
generate() {  # dir proteins second
    [ -f "$1/netB.sif" ] || { mkdir -p "$1" && "$build/tools/make-example-networks" --proteins "$2" --second "$3" \
        --noise 0.05 --seed 20240613 --extras "$1" >/dev/null; }
}

# Runs a binary in the pair's directory with the profile on; prints its
# whole output into $out, and into $out.time the wall seconds, peak KiB, CPU
# seconds and voluntary context switches (waits on a lock or condition).
run() {  # out dir binary args...
    local out=$1 dir=$2 bin=$3
    shift 3
    (cd "$dir" && TOLVAR_PROFILE=1 /usr/bin/time -f "%e %M %U %S %w" -o "$out.time" "$bin" "$@" --no-save --no-workfiles \
        >"$out" 2>&1) || true
}
wall() { cut -d' ' -f1 "$1.time"; }
peak() { cut -d' ' -f2 "$1.time"; }
cpu() { awk '{ print $3 + $4 }' "$1.time"; }
switches() { cut -d' ' -f5 "$1.time"; }
# The smallest of a figure over the repeated runs: fastest figure out.
fastest() {  # figure out
    local r
    for r in $(seq "$repeat"); do "$1" "$2.$r"; done | sort -g | head -1
}
# Rounds per unit of the long run less the short one: figure short long.
per_round_rate() { awk -v r=$((long - short)) -v a="$1" -v b="$2" 'BEGIN { if (b > a) printf "%.1f", r / (b - a); else print "-" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

declare -A result
# Figures of one binary on one pair: the profile of a short run, then rounds
# per second as (long - short rounds) / (long-run - short-run seconds).
measure() {  # label binary dir args...
    local label=$1 bin=$2 dir=$3
    shift 3
    local out="$work/$label"
    run "$out.profile" "$dir" "$bin" "$@" --threads 2 --maxiter 1
    result[$label.peak]=$(peak "$out.profile")
    # Field 5 the wall seconds, field 8 the processor seconds of all threads.
    result[$label.first]=$(awk '/^Profile: step first population/ { print $5 }' "$out.profile")
    result[$label.firstcpu]=$(awk '/^Profile: step first population/ { print $8 }' "$out.profile")
    local r workers
    for r in $(seq "$repeat"); do
        for workers in 1 2; do
            run "$out.s$workers.$r" "$dir" "$bin" "$@" --threads $workers --maxiter $short
            run "$out.l$workers.$r" "$dir" "$bin" "$@" --threads $workers --maxiter $long
        done
    done
    for workers in 1 2; do
        result[$label.rps$workers]=$(per_round_rate "$(fastest wall "$out.s$workers")" "$(fastest wall "$out.l$workers")")
        result[$label.cpu$workers]=$(per_round_rate "$(fastest cpu "$out.s$workers")" "$(fastest cpu "$out.l$workers")")
        result[$label.sw$workers]=$(awk -v r=$((long - short)) -v a="$(switches "$out.s$workers.1")" \
            -v b="$(switches "$out.l$workers.1")" 'BEGIN { printf "%.1f", (b - a) / r }')
    done
}

report_profile() {  # label
    echo "  preparation steps (s) and tables (bytes), current binary:"
    grep '^Profile:' "$work/$1.profile" | sed 's/^Profile: /    /'
}

compare() {  # name dir args...
    local name=$1 dir=$2
    shift 2
    echo "== $name"
    measure "$name.after" "$after" "$dir" "$@"
    [ -z "$before" ] || measure "$name.before" "$before" "$dir" "$@"
    report_profile "$name.after"
    # Rounds per CPU-second hold on a busy machine, where wall rates do not;
    # waits count the voluntary context switches of the whole process.
    printf "  %-34s %12s %12s %8s\n" "" current before ratio
    for key in peak first firstcpu rps1 rps2 cpu1 cpu2 sw1 sw2; do
        local label
        case $key in
            peak) label="peak memory (KiB)" ;;
            first) label="first population (s, 2 workers)" ;;
            firstcpu) label="first population (CPU-s)" ;;
            rps1) label="rounds/s, 1 worker" ;;
            rps2) label="rounds/s, 2 workers" ;;
            cpu1) label="rounds/CPU-s, 1 worker" ;;
            cpu2) label="rounds/CPU-s, 2 workers" ;;
            sw1) label="waits a round, 1 worker" ;;
            sw2) label="waits a round, 2 workers" ;;
        esac
        local a=${result[$name.after.$key]:--} b=${result[$name.before.$key]:--}
        printf "  %-34s %12s %12s %8s\n" "$label" "$a" "$b" "$( [ -n "$before" ] && ratio "$a" "$b" || echo -)"
    done
    for side in after before; do
        [ "$side" = before ] && [ -z "$before" ] && continue
        local one=${result[$name.$side.rps1]} two=${result[$name.$side.rps2]}
        echo "  $side: children/s (450 a round) 1 worker $(awk -v r="$one" 'BEGIN{printf "%.0f", r*450}'), 2 workers $(awk -v r="$two" 'BEGIN{printf "%.0f", r*450}'); 2 workers / 1 worker $(ratio "$two" "$one")"
    done
    result[$name.round]=${result[$name.after.rps2]}
}

child_cost() {  # dir [sigs]
    echo "  one child (us, current binary): copy, mutation, scoring; a status line's pair-score mean"
    TOLVAR_BENCH_VARIABLE="$1/netA.sif" TOLVAR_BENCH_REFERENCE="$1/netB.sif" \
        "$build/bench/bench_child_cost" --benchmark_format=csv 2>/dev/null |
        awk -F, '/^name,/ { for (k = 1; k <= NF; ++k) { name = $k; gsub(/"/, "", name); column[name] = k } }
                 /BM_Child"?,/ { c = $column["copy_us"]; m = $column["mutation_us"]; s = $column["scoring_us"] }
                 /BM_StatusPairSum"?,/ { p = $4 }
                 END { printf "    copy %.1f, mutation %.1f, scoring %.1f; pair-score mean %.1f\n", c, m, s, p }'
}

echo "tolvar benchmarks ($mode: $short- and $long-round runs), work files in $work"
for size in $sizes; do
    dir="$work/pair-$size"
    generate "$dir" "$size" "$size"
    compare "generated-$size" "$dir" --groups A B --sif netA.sif A --sif netB.sif B --undirected --no-prematch
    child_cost "$dir"
done
if [ -n "${result[generated-1000.round]:-}" ] && [ -n "${result[generated-10000.round]:-}" ]; then
    echo "== round cost of the 10,000 pair against the 1,000 pair (2 workers): $(ratio "${result[generated-1000.round]}" "${result[generated-10000.round]}")"
fi

if [ -n "$yeast" ]; then
    compare yeast "$yeast" --groups Y0 Y05 --sif syeast0.sif Y0 --sif syeast05.sif Y05 \
        --grsig syeast0.sigs Y0 --grsig syeast05.sigs Y05 --undirected --no-prematch
fi

if [ "$mode" = full ]; then
    # 5,000 against 10,000 with signatures and similarities: the smaller
    # network is the variable one, as in the cross-species runs.
    dir="$work/pair-10000-5000"
    generate "$dir" 10000 5000
    for side in after before; do
        [ "$side" = before ] && [ -z "$before" ] && continue
        bin=$after; [ "$side" = before ] && bin=$before
        out="$work/scenario.$side"
        run "$out" "$dir" "$bin" --groups B A --sif netB.sif B --sif netA.sif A --grsig netB.sigs B \
            --grsig netA.sigs A --seqsim similarity.tsv A --undirected --no-prematch --threads 2 --maxsecs 60
        echo "== 5,000 against 10,000, signatures and similarities, 2 workers, 60 s ($side)"
        awk '/step first population/ { print "  first population: " $5 " s, " $8 " CPU-s" }
             /first round done/ { first = $3 } /rounds ended/ { last = $3 } /^Done round/ { n++ }
             END { if (first != "") printf "  first round done at %s s, then %.0f rounds a minute\n", first,
                                            (n - 1) / (last - first) * 60 }' "$out"
        echo "  rounds done: $(grep -c '^Done round' "$out"), wall $(wall "$out") s, peak $(peak "$out") KiB"
    done
fi

if [ "$graphlets" = 1 ]; then
    echo "== graphlet counting"
    "$root/bench/graphlets.sh" --work "$work/graphlets" ${yeast:+--yeast "$yeast"} | sed 's/^/  /'
fi

if [ "$scale" = 1 ]; then
    "$root/bench/scale.sh" --work "$work" ${before:+--before "$before"} | sed 's/^/  /'
fi
