#pragma once
// Which search a run gets when the command line leaves it open, and the hint
// that shows a lone colony's user the search that aligns better.
#include <string>

#include "settings/ObjectiveID.h"
#include "settings/RunOptions.h"

// The islands that --objective ec or s3 run without --algo or --islands:
// the mix every published benchmark figure comes from.
constexpr unsigned kObjectiveIslands = 4;
// Networks above this many proteins are where the lone colony falls far
// behind the islands in the same time.
constexpr unsigned kHintProteins = 500;

// Fills in the islands a run has not chosen, printing one line when it does:
// a resumed ring goes on with all its islands whatever --algo says, and
// --objective ec or s3 without --algo or --islands runs kObjectiveIslands
// annealers (not for --score, which searches nothing).
void chooseSearch(tolvar::RunOptions& options, ObjectiveID objective);

// The line a lone colony's run ends with on standard error, or empty: only
// for the specified objective, not under --quiet, on two networks of more
// than kHintProteins proteins each, when the best alignment is not perfect.
std::string loneColonyHint(const tolvar::RunOptions& options, ObjectiveID objective, unsigned smallerNetworkProteins,
                           double edgeCorrectness);
