#!/usr/bin/env python3
"""Alignment quality and move rate of tolvar on the noisy-yeast pairs.

For each pair syeast0 / syeastNN it hides the second network's names behind
random ids (signatures renamed alike), runs tolvar with --no-prematch for
each time limit several times, and prints edge correctness (EC), the
symmetric substructure score (S3), node correctness (NC, the share of
proteins paired with their true partner) and the annealers' moves per second
(summed over the islands), with the median of the runs.

    bench/alignment_quality.py BUILD/tolvar DATA/yeast [--pairs 05 25]
        [--secs 10 60 300] [--runs 3] [--threads 2] [--mpi] [-- extra tolvar options]

Extra options default to "--islands 4" (four annealers in a ring). Work
files go to a scratch folder. With --mpi every case also runs as
"mpirun -n 2" with half the workers in each process (the same total), and
the "procs" column tells the two apart; the target is a two-process median
NC no more than 0.01 below the one-process one.
"""
import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile


def read_edges(path):
    edges = set()
    for line in open(path):
        fields = line.split()
        if len(fields) == 3 and fields[0] != fields[2]:
            edges.add(tuple(sorted((fields[0], fields[2]))))
    return edges


def hide_names(sif, sigs, out_prefix, seed):
    """Writes the network and its signatures with random ids; returns id -> name."""
    names = sorted({n for e in read_edges(sif) for n in e})
    ids = random.Random(seed).sample(range(100000, 1000000), len(names))
    hidden = {name: "P%d" % i for name, i in zip(names, ids)}
    with open(out_prefix + ".sif", "w") as f:
        for line in open(sif):
            fields = line.split()
            if len(fields) == 3:
                f.write("%s\t%s\t%s\n" % (hidden[fields[0]], fields[1], hidden[fields[2]]))
    with open(out_prefix + ".sigs", "w") as f:
        for line in open(sigs):
            fields = line.split()
            if fields and fields[0] in hidden:
                f.write(" ".join([hidden[fields[0]]] + fields[1:]) + "\n")
    return {v: k for k, v in hidden.items()}


def report_pairs(path):
    pairs = {}
    in_table = False
    for line in open(path):
        if line.startswith("## P1"):
            in_table = True
        elif in_table and line.strip() and not line.startswith("#"):
            fields = line.split("\t")
            pairs[fields[0]] = fields[1]
    return pairs


def measures(pairs, edges1, edges2, truth):
    kept = sum(1 for a, b in edges1 if a in pairs and b in pairs and tuple(sorted((pairs[a], pairs[b]))) in edges2)
    image = set(pairs.values())
    induced = sum(1 for a, b in edges2 if a in image and b in image)
    nodes = {n for e in edges1 for n in e}
    correct = sum(1 for a, b in pairs.items() if truth.get(b) == a)
    return kept / min(len(edges1), len(edges2)), kept / (len(edges1) + induced - kept), correct / len(nodes)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tolvar")
    parser.add_argument("data")
    parser.add_argument("--pairs", nargs="+", default=["05", "25"])
    parser.add_argument("--secs", nargs="+", type=int, default=[10, 60, 300])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--threads", type=int, default=2)
    parser.add_argument("--mpi", action="store_true", help="also run each case on two processes")
    args, extra = parser.parse_known_args()
    extra = [word for word in extra if word != "--"] or ["--islands", "4"]
    tolvar = os.path.abspath(args.tolvar)
    data = os.path.abspath(args.data)
    work = tempfile.mkdtemp(prefix="tolvar-quality-")
    edges0 = read_edges(os.path.join(data, "syeast0.sif"))
    # (processes, workers per process): the one-process case, then the MPI one.
    layouts = [(1, args.threads)] + ([(2, max(1, args.threads // 2))] if args.mpi else [])
    print("pair secs procs run     EC     S3     NC  moves/s")
    for pair in args.pairs:
        prefix = os.path.join(work, "hidden" + pair)
        truth = hide_names(os.path.join(data, "syeast%s.sif" % pair), os.path.join(data, "syeast%s.sigs" % pair),
                           prefix, 1)
        edges2 = read_edges(prefix + ".sif")
        for secs in args.secs:
            # Each seed runs in every layout before the next seed, so that a
            # change in the machine's load touches the layouts alike.
            results = {layout: [] for layout in layouts}
            for run in range(args.runs):
                for processes, threads in layouts:
                    state = os.path.join(work, "run-%s-%d-%d-%d.state" % (pair, secs, processes, run))
                    launcher = []
                    if processes > 1:
                        launcher = ["mpirun", "--allow-run-as-root", "--oversubscribe", "-n", str(processes)]
                    command = launcher + [
                        tolvar, "--groups", "Y0", "YH", "--sif", os.path.join(data, "syeast0.sif"), "Y0", "--sif",
                        prefix + ".sif", "YH", "--grsig", os.path.join(data, "syeast0.sigs"), "Y0", "--grsig",
                        prefix + ".sigs", "YH", "--undirected", "--no-prematch", "--maxsecs", str(secs), "--threads",
                        str(threads), "--seed", str(run + 1), "--save", state] + extra
                    output = subprocess.run(command, cwd=work, stdout=subprocess.PIPE, universal_newlines=True).stdout
                    # The last rate of every annealer, summed over the islands
                    # (under mpirun those of process 0: only it prints).
                    rates = dict(re.findall(r"^(Annealer|Island \d+ annealer): \d+ moves, (\d+) moves/s", output,
                                            re.M))
                    rate = sum(float(r) for r in rates.values()) if rates else float("nan")
                    ec, s3, nc = measures(report_pairs(state + ".txt"), edges0, edges2, truth)
                    results[(processes, threads)].append((ec, s3, nc, rate))
                    row = (pair, secs, processes, run, ec, s3, nc, rate)
                    print("%4s %4d %5d %3d %6.3f %6.3f %6.3f %8.0f" % row, flush=True)
            for (processes, threads), rows in results.items():
                medians = [statistics.median(r[k] for r in rows) for k in range(4)]
                print("%4s %4d %5d med %6.3f %6.3f %6.3f %8.0f" % ((pair, secs, processes) + tuple(medians)),
                      flush=True)

if __name__ == "__main__":
    sys.exit(main())
