#include "input/SimilarityFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/NumberWord.h"
#include "base/ProgressBar.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/ProteinHolder.h"

namespace tolvar {

SimilarityRead readSimilarities(const std::string& path, unsigned group, ProteinHolder& proteins) {
    SimilarityRead result;
    TextInputStream in;
    if (!openTextInput("ReadSEQSIMMatrix", path, in, stdout, "ReadSEQSIMMatrix ERROR: File not found: "))
        return result;
    InputDiagnostics diagnostics("ReadSEQSIMMatrix", path);
    ProgressBar progress(uint64_t(proteins.nodesById[0].size() + 1) * (proteins.nodesById[1].size() + 1));

    bool ok = true;
    unsigned lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        chompNewline(line);
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string firstName, secondName, number, excess;
        double similarity = 0;
        if (!(words >> firstName >> secondName >> number)) {
            diagnostics.warn(lineNumber, "expected two proteins and a number, skipped");
            continue;
        }
        NumberWord read = readNumberWord(number, similarity);
        if (read == NumberWord::kNotANumber) {
            diagnostics.warn(lineNumber, "similarity '%s' is not a number, skipped", number.c_str());
            continue;
        }
        if (read != NumberWord::kRead) {
            diagnostics.error(lineNumber, "similarity '%s' is %s", number.c_str(), numberWordFault(read));
            ok = false;
            continue;
        }
        if (words >> excess)
            printf("ReadSEQSIMMatrix WARNING: Excess data on line %u (expected 3 entries per "
                   "line)\n",
                   lineNumber);

        fixProteinName(firstName);
        fixProteinName(secondName);
        const ProteinNode* first = proteins.Get(group, firstName, false);
        const ProteinNode* second = proteins.Get(1 - group, secondName, false);
        if (!first)
            printf("ReadSEQSIMMatrix ERROR: Unknown first protein on line %u: '%s'\n", lineNumber,
                   firstName.c_str());
        if (!second)
            printf("ReadSEQSIMMatrix ERROR: Unknown second protein on line %u: '%s'\n",
                   lineNumber, secondName.c_str());
        if (!first || !second) {
            ok = false;
            continue;
        }
        SimilarityPair pair;
        pair.ids[group] = first->id;
        pair.ids[1 - group] = second->id;
        pair.similarity = std::min(std::max(similarity, 0.0), 1.0);
        result.pairs.push_back(pair);
        progress.Step(false);
    }
    if (diagnostics.warnings() > 0)
        diagnostics.summary("%u of %u lines skipped: not a list of protein pairs with similarities?",
                            diagnostics.warnings(), lineNumber);
    if (ok)
        puts("ReadSEQSIMMatrix: ... Done!");
    else
        puts("ReadSEQSIMMatrix: There were errors.");
    result.read = ok;
    return result;
}

}  // namespace tolvar
