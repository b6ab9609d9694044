#!/usr/bin/env bash
# Aligns the example network pair of examples/ (300 proteins each, with a
# known true pairing) and shows where the results are and how to go on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir="${TOLVAR_RELEASE_DIR:-build-release}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLVAR_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc)" --target tolvar >/dev/null
tolvar="$(pwd)/$build_dir/tolvar"

# Work files and results land in the current directory.
mkdir -p example-run
cd example-run
rm -f example.state example.state.txt example.state.alignment.tsv example.log example.log.svg scored.txt
networks=(--groups netA netB --sif ../examples/netA.sif netA --sif ../examples/netB.sif netB --truth ../examples/truth.tsv)
echo "Aligning examples/netA.sif with examples/netB.sif (stops after 40 s or 300 rounds without improvement)..."
# Four annealers in a ring: on these networks they find in seconds what the
# bee colony alone does not reach in minutes.
set +e
"$tolvar" "${networks[@]}" --islands 4 --quiet --maxsecs 40 --maxsame 300 --save example.state --logfile example.log 2>&1 | tee console.log |
  awk '/^Done round #/ { round = substr($3, 2) + 0; show = (round % 100 == 0); if (show) printf "%s  ", $0; next }
       /^GED: / { if (show) { print; fflush() } show = 0; next }
       /\r/ || /^(ThreadPool|Worker thread)/ { next }
       { print; fflush() }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "tolvar failed with exit code $status; the whole console output is in example-run/console.log"
  exit "$status"
fi

echo
echo "The best alignment, two columns (netA protein, netB protein): example-run/example.state.alignment.tsv"
head -3 example.state.alignment.tsv
echo
echo "Scoring that file on its own gives the same measures:"
"$tolvar" "${networks[@]}" --score example.state.alignment.tsv --save scored --quiet 2>&1 |
  sed -n '/^Measures/,/^NC:/p'
echo
"$(pwd)/../scripts/tolvar-plot" example.log
echo
echo "Results report:  example-run/example.state.txt"
echo "State file:      example-run/example.state"
echo "Picture:         example-run/example.log.svg"
echo "Console output:  example-run/console.log"
echo "Resume the run for another minute:"
echo "  cd example-run && $tolvar --resume example.state --truth ../examples/truth.tsv --maxsecs 60"
