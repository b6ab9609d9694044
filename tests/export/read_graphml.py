"""Reads a GraphML export of tolvar with networkx and prints, one per line and
tab-separated, what the export test compares: whether the graph is directed,
its graph attributes, every node with its attributes and every edge with its
kind (its two ends in sorted order), each list sorted."""
import sys

import networkx


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    graph = networkx.read_graphml(sys.argv[1])
    print("directed\t%d" % graph.is_directed())
    for name, value in sorted(graph.graph.items()):
        print("graph\t%s\t%r" % (name, value))
    nodes = []
    for node, data in graph.nodes(data=True):
        if "protein1" in data:
            nodes.append("node\t%s\tpair\t%s\t%s" % (node, data["protein1"], data["protein2"]))
        else:
            nodes.append("node\t%s\tunaligned\t%s\t%s" % (node, data["network"], data["protein"]))
    edges = ["edge\t%s\t%s\t%s" % (min(source, target), kind, max(source, target))
             for source, target, kind in graph.edges(data="kind")]
    print("\n".join(sorted(nodes) + sorted(edges)))


main()
