/*
 * Turns one reported alignment into a text report: a block of "##" summary lines, then a
 * tab-separated table of pairs. Both halves walk the agent's two mappings in parallel: a position
 * holds one id from each side, and id 0 means that side is empty. Node names and the prematched
 * mark come from the data holder, the summary's edge counts from the agent's tally, and the counts
 * in a row from a tally taken for that pair alone.
 */
#include "main/ResultPrinter.h"

#include <algorithm>
#include <vector>

#include "base/RawGED.h"
#include "input/NodePrototype.h"
#include "input/ProteinNode.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

// The result points into the prototype's own string, so it stays usable only while that node's
// name exists unchanged.
static const char* nameOrDash(const ProteinNode* node) { return node ? node->proto->name.c_str() : "-"; }

void ResultPrinter::AsList(const tolvar::ReportedAlignment& result, std::ostream& out) {
    const Agent& best = result.agent;
    const NodeMapping& varSide = best.mapping();
    const NodeMapping& refSide = best.refMapping();
    const size_t positions = varSide.size();

    uint32_t aligned = 0, unaligned1 = 0, unaligned2 = 0;
    // A position with both ids zero adds to none of the three counts and gets no table row either,
    // so their sum equals the number of rows.
    for (size_t p = 0; p < positions; ++p) {
        bool hasVar = varSide.ids[p] != 0, hasRef = refSide.ids[p] != 0;
        if (hasVar && hasRef) ++aligned;
        else if (hasRef) ++unaligned1;
        else if (hasVar) ++unaligned2;
    }
    // Reading the edge correctness first brings the agent's tally up to date.
    double edgeCorrectness = best.getEdgeCorrectness();
    const GEDInfo& tally = best.gedInfo();
    // The tally's count is halved for the summary, so 10 prints as 5, while the FA column below
    // prints its pair's count unhalved.
    uint32_t fullyAligned = countEdges(tally, EdgeFate::FullyAligned) / 2;

    out << "## Group 1:                " << result.groupNames[0] << std::endl;
    out << "## Group 2:                " << result.groupNames[1] << std::endl;
    out << "## Network 1 size:         " << result.nodeCount[0] << std::endl;
    out << "## Network 1 edges:        " << result.edgeCount[0] << std::endl;
    out << "## Network 2 size:         " << result.nodeCount[1] << std::endl;
    out << "## Network 2 edges:        " << result.edgeCount[1] << std::endl;
    out << "## Aligned proteins:       " << aligned << std::endl;
    out << "## Unaligned in 1:         " << unaligned1 << std::endl;
    out << "## Unaligned in 2:         " << unaligned2 << std::endl;
    out << "##" << std::endl;
    // The correctness is a fraction: 0.25 prints as 25%.
    out << "## Edge correctness:       " << edgeCorrectness * 100 << "%" << std::endl;
    out << "## Iterations:             " << result.iterations << std::endl;
    out << "## GED score:              " << best.getGEDScore() << std::endl;
    out << "## Avg. pair score:        " << best.getPairSumScore() << std::endl;
    out << "##" << std::endl;
    out << "## Unaligned interactions: " << RawGED(tally) << std::endl;
    out << "## Partially aligned:      " << RawGEDPartial(tally) << std::endl;
    out << "## Fully aligned:          " << fullyAligned << std::endl;
    out << "##" << std::endl;
    if (result.hasMeasures) out << measureLines(result.measures, "## ") << "##" << std::endl;
    if (result.seedGiven) out << "## Seed: " << result.seed << std::endl;
    out << "## (Lower pair score value is better)" << std::endl;
    out << "## FA = fully aligned" << std::endl;
    out << "## PA = partially aligned (undirected->directed or vice versa)" << std::endl;
    out << "## Add = added edge" << std::endl;
    out << "## Rm = removed edge" << std::endl;
    out << "## Flip = flipped edge direction" << std::endl;
    out << "## P1\tP2\tPairscore\tFA\tPA\tAdd\tRm\tFlip\tExtra" << std::endl;
    out << std::endl;

    std::vector<SortableHelper<unsigned>> rows;
    rows.reserve(positions);
    for (size_t p = 0; p < positions; ++p)
        if (varSide.ids[p] != 0 || refSide.ids[p] != 0) rows.push_back({best.getPairScore(unsigned(p)), unsigned(p)});
    // Only the score is compared and std::sort is not stable, so rows with equal scores may come
    // in any order. The payload keeps the position, which the loop below needs to find both ids
    // again.
    std::sort(rows.begin(), rows.end());

    const DataHolder& holder = best.holder();
    // Each mapping's ids count within their own group, so the two lookups must use different
    // groups: with varGroup 1 the reference ids are looked up in group 0. The subtraction needs
    // varGroup to be 0 or 1.
    const unsigned v = holder.settings().varGroup;
    for (const SortableHelper<unsigned>& row : rows) {
        const ProteinNode* varNode = holder.nodeOf(v, varSide.ids[row.payload]);
        const ProteinNode* refNode = holder.nodeOf(1 - v, refSide.ids[row.payload]);
        GEDInfo pair;
        best.getPairGED(row.payload, pair);
        out << nameOrDash(varNode) << '\t' << nameOrDash(refNode) << '\t' << row.value << '\t'
            << countEdges(pair, EdgeFate::FullyAligned) << '\t' << countEdges(pair, EdgeFate::PartiallyAligned)
            << '\t' << countEdges(pair, EdgeFate::Added) << '\t' << countEdges(pair, EdgeFate::Removed) << '\t'
            << countEdges(pair, EdgeFate::Flipped) << '\t'
            << (varNode && varNode->prematched ? "prematched" : "-") << std::endl;
    }
}
