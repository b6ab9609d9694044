/*
 * Settles which search a run gets by filling in options.islands, and words the hint for a lone
 * colony. run() calls chooseSearch once the command line is applied and before it picks the
 * solver, and asks for the hint only after the search has ended.
 */
#include "main/SearchChoice.h"

#include <cstdio>

#include "main/StateIslands.h"

void chooseSearch(tolvar::RunOptions& options, ObjectiveID objective) {
    // A count already set stands, even when the resumed state holds another number of islands.
    if (options.islands) return;
    if (!options.resumeFile.empty()) {
        options.islands = islandsInState(options.resumeFile);
        if (options.islands) {
            printf("The state '%s' holds %u islands: going on with all of them\n", options.resumeFile.c_str(),
                   options.islands);
            return;
        }
    }
    // A resumed state without ISLAND lines gets here too and is treated like a fresh run.
    if (objective == OBJECTIVE_GED || options.algorithmGiven || !options.scoreFile.empty()) return;
    options.islands = kObjectiveIslands;
    options.islandColonies = tolvar::RunOptions::defaultIslandColonies(kObjectiveIslands);
    printf("Objective %s: running --islands %u, the search of the benchmarks (--algo colony for the bee colony "
           "alone)\n",
           objectiveName(objective), kObjectiveIslands);
}

std::string loneColonyHint(const tolvar::RunOptions& options, ObjectiveID objective, unsigned smallerNetworkProteins,
                           double edgeCorrectness) {
    // The limit is exclusive: 500 proteins in the smaller network give no hint, 501 do.
    if (options.quiet || objective != OBJECTIVE_GED || smallerNetworkProteins <= kHintProteins ||
        edgeCorrectness >= 1.0)
        return "";
    return "Hint: on networks of this size --islands 4 aligns far better than the lone bee colony in the same time "
           "(noisy yeast, 60 s: S3 0.952 against 0.724), and --objective s3 rewards links kept on both sides: see "
           "docs/search.md\n";
}
