#pragma once
// The options of one run: its files, limits, output and search, as the
// command line gives them. Never saved in a state file (the search
// parameters that are live in UserSettings); set before the run starts and
// read-only afterwards.
#include <cstdint>
#include <string>

#include "settings/AlgoID.h"
#include "settings/RunStartClock.h"

namespace tolvar {

struct RunOptions {
    // The largest thread count a run accepts; beyond it the threads cannot
    // be served on any machine we run on.
    static const uint32_t kMaxThreads = 1024;
    static constexpr unsigned kMaxIslands = 64;
    // The colonies of --islands N without K: none, the mix that aligned best
    // on the noisy-yeast pairs (an annealer gains more from the same time).
    static unsigned defaultIslandColonies(unsigned) { return 0; }

    // Limits; 0 is none.
    unsigned maxSecs = 0;    // checked against runClock
    RunStartClock runClock;  // started with the options, when the run begins
    unsigned maxIterations = 0;
    unsigned maxSame = 0;
    unsigned numThreads = 0;  // 0: one per processor
    unsigned noWorkfiles = 0;
    // The state file and the saves.
    unsigned noSave = 0;
    unsigned autosaveSecs = 0;
    std::string resumeFile;
    std::string saveFile;
    bool saveNamed = false;  // --save gave saveFile, rather than --resume
    unsigned acceptEmpty = 0;
    unsigned createState = 0;
    std::string logFile;
    unsigned logIterations = 10;
    AlgoID algorithm = ALGO_TOLVAR;  // the run's algorithm: the bee colony unless --algo names another
    bool algorithmGiven = false;     // --algo was given
    // Two-column alignment files, read after preparation.
    std::string scoreFile;  // scored instead of optimising
    std::string startFile;  // joins the initial population
    std::string truthFile;  // true pairs, for NC
    std::string exportFile;  // --export: the aligned network, written at every save
    unsigned quiet = 0;      // --quiet: a progress line every 10 seconds instead of every round
    // --seed: every random draw of the run comes from streams of this number,
    // so the run repeats exactly; without it the colony seeds from the clock.
    bool seedGiven = false;
    uint64_t seed = 0;
    // --islands N[:K]: N searches in a ring, the first K of them colonies and
    // the others annealers; 0 runs `algorithm` alone.
    unsigned islands = 0;
    unsigned islandColonies = 0;
};

}  // namespace tolvar
