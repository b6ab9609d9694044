#include "main/SearchChoice.h"

#include <cstdio>

#include "main/StateIslands.h"
#include "settings/UserSettings.h"

void chooseSearch(UserSettings& settings) {
    if (settings.islands) return;
    if (!settings.resumeFile.empty()) {
        settings.islands = islandsInState(settings.resumeFile);
        if (settings.islands) {
            printf("The state '%s' holds %u islands: going on with all of them\n", settings.resumeFile.c_str(),
                   settings.islands);
            return;
        }
    }
    if (settings.objective == OBJECTIVE_GED || settings.algorithmGiven || !settings.scoreFile.empty()) return;
    settings.islands = kObjectiveIslands;
    settings.islandColonies = tolvar::RunOptions::defaultIslandColonies(kObjectiveIslands);
    printf("Objective %s: running --islands %u, the search of the benchmarks (--algo colony for the bee colony "
           "alone)\n",
           objectiveName(settings.objective), kObjectiveIslands);
}

std::string loneColonyHint(const UserSettings& settings, unsigned smallerNetworkProteins, double edgeCorrectness) {
    if (settings.quiet || settings.objective != OBJECTIVE_GED || smallerNetworkProteins <= kHintProteins ||
        edgeCorrectness >= 1.0)
        return "";
    return "Hint: on networks of this size --islands 4 aligns far better than the lone bee colony in the same time "
           "(noisy yeast, 60 s: S3 0.952 against 0.724), and --objective s3 rewards links kept on both sides: see "
           "docs/search.md\n";
}
