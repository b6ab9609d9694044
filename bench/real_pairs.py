#!/usr/bin/env python3
"""Alignment quality of tolvar on the shared real pairs, under each objective.

For yeast-human, the four NAPAbench models (similarities scaled to 0-1 by
the largest score) and one noisy-yeast pair (names hidden, as
alignment_quality.py does), it runs tolvar under --objective ged, ec and s3
(with the similarity file where there is one, at the default weight unless
--seq-weight is given) and prints one table: EC, ICS, S3, the mean similarity
of the aligned pairs and, for NAPAbench, the share of one-to-one groups
found and of aligned pairs sharing a group (over all proteins of A). Beside
each pair the greedy matching by sequence alone (best-scoring free pair
first) is the floor.

    bench/real_pairs.py BUILD/tolvar DATA [--full] [--pairs yeast-human DMC ...]
        [--objectives ged ec s3] [--secs 60] [--runs 1] [--threads 2]
        [--raw-similarity] [-- extra tolvar options]

Quick by default (60 s, one seed); --full runs 10, 60 and 300 s with three
seeds. --raw-similarity gives tolvar NAPAbench's bit scores as they are,
for it to scale itself (the figures still use the scaled similarities).
Extra options default to "--islands 4". Every figure is a median
over the seeds; runs share the machine with whatever else runs on it.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile

NAPABENCH = ["CG", "DMC", "DMR", "STICKY"]


def read_links(path, sif=False):
    links = set()
    for line in open(path):
        fields = line.split()
        if sif and len(fields) == 3:
            fields = [fields[0], fields[2]]
        if len(fields) >= 2 and fields[0] != fields[1]:
            links.add(tuple(sorted(fields[:2])))
    return links


def read_similarities(path):
    scores = {}
    for line in open(path):
        fields = line.split()
        if len(fields) == 3:
            scores[(fields[0], fields[1])] = float(fields[2])
    return scores


def write_scaled(scores, path):
    top = max(scores.values())
    with open(path, "w") as f:
        for (a, b), score in scores.items():
            f.write("%s\t%s\t%.6g\n" % (a, b, score / top))
    return {pair: score / top for pair, score in scores.items()}


def read_groups(path):
    groups = {}
    for line in open(path):
        fields = line.split()
        if len(fields) == 2:
            groups.setdefault(fields[0], set()).add(fields[1])
    return groups


def greedy_by_sequence(similarity):
    pairs, used = {}, set()
    for (a, b), _ in sorted(similarity.items(), key=lambda item: -item[1]):
        if a not in pairs and b not in used:
            pairs[a] = b
            used.add(b)
    return pairs


def measures(pairs, links_a, links_b, similarity):
    """EC, ICS, S3 with A's links as G1 (the pairs map A to B), mean similarity."""
    kept = sum(1 for a, b in links_a if a in pairs and b in pairs and tuple(sorted((pairs[a], pairs[b]))) in links_b)
    image = set(pairs.values())
    induced = sum(1 for a, b in links_b if a in image and b in image)
    ratio = lambda part, whole: part / whole if whole else 0.0
    mean_sim = ratio(sum(similarity.get((a, b), 0.0) for a, b in pairs.items()), len(pairs))
    return [ratio(kept, len(links_a)), ratio(kept, induced), ratio(kept, len(links_a) + induced - kept), mean_sim]


def group_figures(pairs, groups_a, groups_b, proteins_a):
    """Share of one-to-one groups found, share of A's proteins paired within a group."""
    members = {}
    for side, groups in (("a", groups_a), ("b", groups_b)):
        for protein, names in groups.items():
            for name in names:
                members.setdefault(name, {"a": [], "b": []})[side].append(protein)
    one_to_one = [(m["a"][0], m["b"][0]) for m in members.values() if len(m["a"]) == 1 and len(m["b"]) == 1]
    found = sum(1 for a, b in one_to_one if pairs.get(a) == b)
    sharing = sum(1 for a, b in pairs.items() if groups_a.get(a, set()) & groups_b.get(b, set()))
    return [found / len(one_to_one) if one_to_one else 0.0, sharing / proteins_a]


def report_pairs(path, swap):
    pairs, in_table = {}, False
    for line in open(path):
        if line.startswith("## P1"):
            in_table = True
        elif in_table and line.strip() and not line.startswith("#"):
            fields = line.split("\t")
            if fields[0] != "-" and fields[1] != "-":
                pairs[fields[1] if swap else fields[0]] = fields[0] if swap else fields[1]
    return pairs


class Pair:
    """A network pair: tolvar's input options and the figures' inputs."""

    def __init__(self, name, data, work, raw_similarity=False):
        self.name, self.groups = name, None
        if name == "yeast-human":
            d = os.path.join(data, "yeast-human")
            self.inputs = ["--groups", "Y", "H", "--el", os.path.join(d, "yeast.el"), "Y", "--el",
                           os.path.join(d, "human.el"), "H", "--no-prematch"]
            self.links_a, self.links_b = read_links(os.path.join(d, "yeast.el")), read_links(os.path.join(d, "human.el"))
            self.similarity = read_similarities(os.path.join(d, "yeast-human.sim"))
            self.simfile = os.path.join(d, "yeast-human.sim")
        elif name in NAPABENCH:
            d = os.path.join(data, "napabench", name)
            self.inputs = ["--groups", "A", "B", "--el", os.path.join(d, "A.net"), "A", "--el",
                           os.path.join(d, "B.net"), "B", "--no-prematch"]
            self.links_a, self.links_b = read_links(os.path.join(d, "A.net")), read_links(os.path.join(d, "B.net"))
            self.simfile = os.path.join(work, name + ".sim")
            self.similarity = write_scaled(read_similarities(os.path.join(d, "A-B.sim")), self.simfile)
            if raw_similarity:
                self.simfile = os.path.join(d, "A-B.sim")
            self.groups = (read_groups(os.path.join(d, "A.fo")), read_groups(os.path.join(d, "B.fo")),
                           len({p for link in self.links_a for p in link}))
        else:  # a noisy-yeast pair, syeast0 against syeastNN with the second's names hidden
            d = os.path.join(data, "yeast")
            links = read_links(os.path.join(d, "syeast%s.sif" % name), sif=True)
            names = sorted({p for link in links for p in link})
            ids = random.Random(1).sample(range(100000, 1000000), len(names))
            hidden = {n: "P%d" % i for n, i in zip(names, ids)}
            path = os.path.join(work, "hidden%s.el" % name)
            with open(path, "w") as f:
                for a, b in links:
                    f.write("%s\t%s\n" % (hidden[a], hidden[b]))
            self.inputs = ["--groups", "Y0", "YH", "--sif", os.path.join(d, "syeast0.sif"), "Y0", "--el", path, "YH",
                           "--undirected", "--no-prematch"]
            self.links_a = read_links(os.path.join(d, "syeast0.sif"), sif=True)
            self.links_b = {tuple(sorted((hidden[a], hidden[b]))) for a, b in links}
            self.similarity, self.simfile = {}, None
            self.truth = {hidden[n]: n for n in names}
        self.first_group = self.inputs[1]

    def similarity_args(self):
        return ["--seqsim", self.simfile, self.first_group] if self.simfile else []

    def figures(self, pairs):
        row = measures(pairs, self.links_a, self.links_b, self.similarity)
        if self.groups:
            row += group_figures(pairs, *self.groups)
        return row


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tolvar")
    parser.add_argument("data")
    parser.add_argument("--full", action="store_true", help="10, 60 and 300 s, three seeds")
    parser.add_argument("--pairs", nargs="+", default=["yeast-human"] + NAPABENCH + ["25"])
    parser.add_argument("--objectives", nargs="+", default=["ged", "ec", "s3"])
    parser.add_argument("--secs", nargs="+", type=int)
    parser.add_argument("--runs", type=int)
    parser.add_argument("--seq-weight", help="passed on; default: tolvar's own")
    parser.add_argument("--no-similarity", action="store_true", help="topology only")
    parser.add_argument("--raw-similarity", action="store_true", help="NAPAbench: the bit scores, unscaled")
    parser.add_argument("--threads", type=int, default=2)
    args, extra = parser.parse_known_args()
    extra = [word for word in extra if word != "--"] or ["--islands", "4"]
    secs = args.secs or ([10, 60, 300] if args.full else [60])
    runs = args.runs or (3 if args.full else 1)
    tolvar, data = os.path.abspath(args.tolvar), os.path.abspath(args.data)
    work = tempfile.mkdtemp(prefix="tolvar-real-")
    print("%-11s %-9s %4s %6s %6s %6s %6s %6s %6s" % ("pair", "objective", "secs", "EC", "ICS", "S3", "sim",
                                                        "found", "share"))
    for name in args.pairs:
        pair = Pair(name, data, work, args.raw_similarity)
        if pair.similarity:
            row = pair.figures(greedy_by_sequence(pair.similarity))
            print("%-11s %-9s %4s" % (name, "sequence", "-") + "".join(" %6.3f" % v for v in row), flush=True)
        for objective in args.objectives:
            for limit in secs:
                rows = []
                for run in range(runs):
                    state = os.path.join(work, "%s-%s-%d-%d.state" % (name, objective, limit, run))
                    command = [tolvar] + pair.inputs + ["--objective", objective, "--maxsecs", str(limit),
                                                        "--threads", str(args.threads), "--seed", str(run + 1),
                                                        "--save", state, "--quiet"] + extra
                    if not args.no_similarity:
                        command += pair.similarity_args()
                        if args.seq_weight and pair.simfile:
                            command += ["--seq-weight", args.seq_weight]
                    subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL)
                    # The report lists group 0 first: A, Y0 or yeast, the G1 of every pair.
                    rows.append(pair.figures(report_pairs(state + ".txt", False)))
                medians = [statistics.median(r[k] for r in rows) for k in range(len(rows[0]))]
                print("%-11s %-9s %4d" % (name, objective, limit) + "".join(" %6.3f" % v for v in medians),
                      flush=True)


if __name__ == "__main__":
    sys.exit(main())
