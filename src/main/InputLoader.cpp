/*
 * Reads a run's input files into the shared ProteinHolder and notes each successful read in the
 * journal as the line that would repeat it. The command line and a replayed state go through the
 * same Read methods: the constructor registers a handler for every entry of the command table, and
 * that handler takes the leading words off the line and calls the method. The scan of a state file
 * for its inputs uses the same table, so a new command belongs there. Graphlet signatures that
 * were asked for are counted from the links, so the networks have to be read before them.
 */
#include "main/InputLoader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/AtomicFile.h"
#include "base/ProgressBar.h"
#include "base/NumberWord.h"
#include "base/StringUtils.h"
#include "graphlets/GroupSignatures.h"
#include "graphlets/OrbitCounter.h"
#include "input/ProteinHolder.h"
#include "main/StartSteps.h"
#include "main/StateJournal.h"
#include "netformats/NetReadOptions.h"
#include "settings/RunOptions.h"
#include "settings/UserSettings.h"

InputLoader::InputLoader(UserSettings& settings, const tolvar::RunOptions& options, ProteinHolder& proteins,
                         StateJournal& journal, ThreadPool* pool)
    : _settings(settings), _options(options), _proteins(proteins), _journal(journal), _pool(pool) {
    // The handlers registered here keep a pointer to this loader, so the journal may replay lines
    // only while the loader lives.
    _AddStateCommands();
}

namespace {

// The state-file commands that read a file: the words that stand before the
// file name (a group number, then a word of reading options), and the read
// they replay.
using StateRead = bool (*)(InputLoader& loader, const std::string& file, unsigned group, const std::string& reading);
const struct {
    const char* word;
    // With 0 the whole argument is the file name. With 1, "NTWEL 1 a.txt" gives group 1 and the
    // file "a.txt".
    unsigned wordsBefore;
    StateRead read;
} kInputCommands[] = {
    {"NTW", 0, [](InputLoader& in, const std::string& file, unsigned, const std::string&) { return in.ReadNetwork(file); }},
    {"BLASTMTX", 0,
     [](InputLoader& in, const std::string& file, unsigned, const std::string&) { return in.ReadBLASTMatrix(file); }},
    {"GRSIGS", 1,
     [](InputLoader& in, const std::string& file, unsigned g, const std::string&) {
         return in.ReadGraphletSigs(file, g);
     }},
    {"NTWSIF", 1,
     [](InputLoader& in, const std::string& file, unsigned g, const std::string&) {
         return in.ReadNetworkSIF(file, g);
     }},
    {"SEQSIM", 1,
     [](InputLoader& in, const std::string& line, unsigned g, const std::string&) {
         // The options of a SEQSIM line may be absent, so they cannot be counted in wordsBefore.
         // The text after the group is passed on whole and ReadSeqSimLine takes it apart.
         return in.ReadSeqSimLine(line, g);
     }},
    {"NTWEL", 1,
     [](InputLoader& in, const std::string& file, unsigned g, const std::string&) {
         return in.ReadNetworkEdgeList(file, g);
     }},
    {"NTWGW", 1,
     [](InputLoader& in, const std::string& file, unsigned g, const std::string&) {
         return in.ReadNetworkLEDA(file, g);
     }},
    {"NTWNET", 2,
     [](InputLoader& in, const std::string& file, unsigned g, const std::string& reading) {
         NetReadOptions options;
         std::string fault;
         // The word must be one that toWord wrote. If it does not parse, the line fails before the
         // network file is touched.
         if (!options.fromWord(reading, fault)) {
             printf("ProgramState: ERROR: NTWNET: %s\n", fault.c_str());
             return false;
         }
         return in.ReadDatabaseNetwork(file, g, options);
     }},
};

// A SEQSIM line names the file after the reading options that differ from
// their defaults, so that lines without them read as they always did.
const char* const kMaxEvalueWord = "--max-evalue";

// Takes the options off the front of a SEQSIM line's file part; false when
// an option has no value that reads.
bool takeSeqSimOptions(std::string& file, double& maxEvalue) {
    // Set before anything is parsed, so a line without the option brings back the default whatever
    // value the caller's variable held.
    maxEvalue = UserSettings::kDefaultMaxEvalue;
    std::string word, rest;
    // A text that does not split in two, or that starts with another word, is the file name as a
    // whole and stays in `file`.
    if (!splitString(file, word, rest) || word != kMaxEvalueWord) return true;
    std::string value;
    // "--max-evalue 0.001 hits.tsv" leaves the value "0.001" and the file "hits.tsv".
    if (!splitString(rest, value, file)) return false;
    // Zero is accepted and a negative number is not; NaN fails the comparison too. maxEvalue may
    // have changed even when the result is false.
    return readNumberWord(value, maxEvalue) == NumberWord::kRead && maxEvalue >= 0;
}

// The shortest text that reads back as the same number.
std::string exactText(double value) {
    // The longest finite result has 24 characters, such as "-1.2345678901234567e-308", so 32 leave
    // room for the terminator.
    char text[32];
    // Tries ever more significant digits until the text converts back to the same double. 0.001 is
    // done after one digit, while 0.1 + 0.2 needs all 17. Seventeen digits identify every IEEE
    // double, so the last round is exact for any finite value.
    for (int digits = 1; digits <= 17; ++digits) {
        snprintf(text, sizeof text, "%.*g", digits, value);
        if (strtod(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace

// Registers the group names and every entry of the table with the journal. The group names need a
// handler of their own because they read no file.
void InputLoader::_AddStateCommands() {
    // Every input line refuses the resume when it fails: a network, a
    // signature or similarity file left out would make another run.
    _journal.AddRefusingCommand("GRPN", [this](const std::string& arg) {
        std::string name0, name1;
        if (!splitString(arg, name0, name1)) return LineResult::kRefused;
        SetGroupNames(name0, name1);
        return LineResult::kDone;
    });
    for (const auto& command : kInputCommands) {
        const char* word = command.word;
        const unsigned wordsBefore = command.wordsBefore;
        const StateRead read = command.read;
        _journal.AddRefusingCommand(word, [this, word, wordsBefore, read](const std::string& arg) {
            // `file` starts as the whole argument and each word split off shortens it. For NTWNET,
            // "1 w net.txt" first gives group 1 and "w net.txt", then the reading "w" and
            // "net.txt".
            std::string groupText, reading, file = arg;
            unsigned group = 0;
            if (wordsBefore >= 1 &&
                !(splitString(arg, groupText, file) && StateJournal::ReadNumber(groupText, word, group, 1)))
                return LineResult::kRefused;
            // splitString gets a copy because `file` is both the text to split and the place for
            // the remainder.
            if (wordsBefore >= 2 && !splitString(std::string(file), reading, file)) return LineResult::kRefused;
            return refusedUnless(read(*this, file, group, reading));
        });
    }
}

// Goes through the state file as text, with the replay's table but without reading any of the
// inputs. Lines of other commands and lines that lack words are passed over, since the replay
// itself has to judge them.
std::vector<NamedFile> InputLoader::FilesOfState(const std::string& stateFile) {
    std::vector<NamedFile> files;
    std::ifstream in(stateFile, std::ios::binary);
    unsigned lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        chompNewline(line);
        // Counted before any line is skipped, so the number in the description is the line's place
        // in the file, starting from 1.
        ++lineNumber;
        std::string word, file;
        if (!splitString(line, word, file)) continue;
        for (const auto& command : kInputCommands) {
            if (word != command.word) continue;
            // A line without the words before its file is refused when the
            // state is replayed.
            std::string before;
            bool complete = true;
            // Takes off as many words as the replay handler would, so "GRSIGS 0 sig.txt" leaves
            // "sig.txt". The words themselves are not needed here.
            for (unsigned word = 0; word < command.wordsBefore && complete; ++word)
                complete = splitString(std::string(file), before, file);
            if (!complete) break;
            double maxEvalue;
            // Called only to strip the option from the front of the file name; the number it reads
            // is dropped.
            if (word == "SEQSIM" && !takeSeqSimOptions(file, maxEvalue)) break;
            if (!file.empty())
                files.push_back({file, "resume", "input of line " + std::to_string(lineNumber) + " of '" + stateFile + "'"});
            break;
        }
    }
    return files;
}

// Groups that were not asked for are passed over. The first failure ends the loop, so group 1 is
// not tried after group 0 has failed.
bool InputLoader::LoadCountedGraphletSigs(StartSteps& steps) {
    for (unsigned group = 0; group < 2; ++group)
        if (_countGraphlets[group] && !_LoadCountedGraphletSigs(group, steps)) return false;
    return true;
}

// `read` is the result of a read the caller has already made while passing the argument. A failed
// read leaves neither a journal line nor a change to the remembered edge directions.
bool InputLoader::_NetworkRead(bool read, const std::string& line) {
    if (!read) return false;
    _networkRead = true;
    // Taken again after every successful network read, so the value of the last one counts.
    _undirectedWhenRead = _settings.forceUndirectedEdges;
    _journal.Record(line);
    return true;
}

// Has to run after the --config values are applied and before the settings are used. If the
// networks were read with 0 and --config then sets 1, the setting goes back to 0 with a warning.
// Without a network read the new value stands.
void InputLoader::KeepEdgeDirectionsRead() {
    if (!_networkRead || _settings.forceUndirectedEdges == _undirectedWhenRead) return;
    printf("ProgramState: WARNING: forceUndirectedEdges stays %u: the networks were read with it "
           "(use --undirected when the state is created)\n",
           _undirectedWhenRead);
    _settings.forceUndirectedEdges = _undirectedWhenRead;
}

bool InputLoader::ReadNetwork(const std::string& file) {
    return _NetworkRead(_proteins.ReadNetwork(file), "NTW " + file);
}

bool InputLoader::ReadNetworkSIF(const std::string& file, unsigned group) {
    return _NetworkRead(_proteins.ReadNetworkSIF(file, group), "NTWSIF " + std::to_string(group) + " " + file);
}

bool InputLoader::ReadNetworkEdgeList(const std::string& file, unsigned group) {
    return _NetworkRead(_proteins.ReadNetworkEdgeList(file, group), "NTWEL " + std::to_string(group) + " " + file);
}

// The options go between the group and the file because the replay takes words off in that order
// and hands this one to fromWord.
bool InputLoader::ReadDatabaseNetwork(const std::string& file, unsigned group, const NetReadOptions& options) {
    return _NetworkRead(_proteins.ReadDatabaseNetwork(file, group, options),
                        "NTWNET " + std::to_string(group) + " " + options.toWord() + " " + file);
}

bool InputLoader::ReadNetworkLEDA(const std::string& file, unsigned group) {
    return _NetworkRead(_proteins.ReadNetworkLEDA(file, group), "NTWGW " + std::to_string(group) + " " + file);
}

std::string InputLoader::SignatureFileOf(unsigned group) const {
    // The blank at the end is part of the match: it keeps group 1 from matching a number that
    // merely starts with 1, and it leaves the bare file name after the prefix.
    const std::string prefix = "GRSIGS " + std::to_string(group) + " ";
    for (const std::string& line : _journal.Recorded())
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
    return "";
}

// The journal line written here is also what SignatureFileOf searches, so it is how a later
// request to count learns that the group has its signatures.
bool InputLoader::ReadGraphletSigs(const std::string& file, unsigned group) {
    if (!_proteins.ReadGraphletSigs(file, group)) return false;
    _journal.Record("GRSIGS " + std::to_string(group) + " " + file);
    return true;
}

// Gets the group's signatures in one of three ways: they were read from this file already, a file
// from before passes its check, or they are counted and written. The last two then read the file
// like one named by the user, so the journal holds a plain GRSIGS line and a resumed run need not
// count.
bool InputLoader::_LoadCountedGraphletSigs(unsigned group, StartSteps& steps) {
    const GroupSignatures signatures(_proteins, group);
    const std::string file = signatures.fileName();
    // A resumed state that read the file already must not read it twice.
    const std::string recorded = SignatureFileOf(group);
    if (recorded == file) return true;
    if (!recorded.empty()) {
        printf("Error: --grsig-auto: group %u reads its graphlet signatures from '%s' already; give --grsig or "
               "--grsig-auto, not both\n",
               group, recorded.c_str());
        return false;
    }
    std::ifstream in(file);
    const bool found = static_cast<bool>(in);
    std::string fault;
    // The content is checked only if the file opened, and `fault` then supplies the reason for the
    // warning below.
    if (found && signatures.check(in, fault)) {
        printf("ProgramState: Reusing graphlet signatures of group %u from '%s'\n", group, file.c_str());
    } else {
        // Our own cache, named by the links: a damaged one is simply counted again.
        if (found)
            printf("ProgramState: WARNING: '%s' does not hold the graphlet signatures of group %u (%s), counting "
                   "them again\n",
                   file.c_str(), group, fault.c_str());
        printf("ProgramState: Counting graphlet signatures of group %u (%u proteins, %llu links)...\n", group,
               signatures.graph().nodeCount(), (unsigned long long)signatures.graph().linkCount());
        StartSteps::Timed step(steps, "counting the graphlet signatures of group " + std::to_string(group));
        const OrbitCounter counter(signatures.graph());
        // Declared outside the block so that the counts outlive the progress bar, which is gone
        // before the next message is printed.
        OrbitCounts counts;
        {
            ProgressBar progress(counter.jobCount(), "counting graphlets of group " + std::to_string(group));
            counts = counter.count(_pool, [&progress] { progress.Step(); });
        }
        AtomicFile out;
        // The steps are chained so that commit is reached only after the whole write succeeded.
        if (!out.open(file) || !signatures.write(out.stream(), counts) || !out.commit()) {
            printf("ProgramState: ERROR: Failed to write graphlet signatures to '%s'\n", file.c_str());
            return false;
        }
        printf("ProgramState: Wrote graphlet signatures of group %u to '%s'\n", group, file.c_str());
    }
    return ReadGraphletSigs(file, group);
}

bool InputLoader::ReadBLASTMatrix(const std::string& file) {
    // A second read would append every protein to the BLAST lists again and
    // fail preparation; this happens whenever --blast names the file that a
    // resumed state names too.
    std::string line = "BLASTMTX " + file;
    if (_journal.IsRecorded(line)) {
        printf("ProgramState: BLAST matrix '%s' is already loaded\n", file.c_str());
        return true;
    }
    // noWorkfiles gives up only the writing of work files; the mode that reads them stays.
    const ProteinHolder::WorkFile workFile =
        _options.noWorkfiles ? ProteinHolder::WorkFile::kRead : ProteinHolder::WorkFile::kReadAndWrite;
    if (!_proteins.ReadBLASTMatrix(file, workFile)) return false;
    _journal.Record(line);
    return true;
}

// Stores the name and group and opens nothing, so it cannot fail; it returns true to fit the other
// reads. A later call replaces the file and group of an earlier one.
bool InputLoader::ReadSeqSimData(const std::string& file, unsigned group) {
    _settings.seqSimFile = file;
    _settings.seqSimGroup = group;
    std::string options;
    // The threshold is written only where it differs from the default. With 0.001, group 1 and
    // "hits.tsv" the line becomes "SEQSIM 1 --max-evalue 0.001 hits.tsv". exactText makes sure
    // that the replay gets the identical number.
    if (_settings.seqSimMaxEvalue != UserSettings::kDefaultMaxEvalue)
        options = std::string(kMaxEvalueWord) + " " + exactText(_settings.seqSimMaxEvalue) + " ";
    _journal.Record("SEQSIM " + std::to_string(group) + " " + options + file);
    return true;
}

bool InputLoader::ReadSeqSimLine(const std::string& line, unsigned group) {
    std::string file = line;
    // Puts the threshold straight into the settings, where ReadSeqSimData looks for it when it
    // records the line again. `line` stays whole for the error message.
    if (!takeSeqSimOptions(file, _settings.seqSimMaxEvalue)) {
        printf("Error: SEQSIM: '%s' does not give %s a number from 0\n", line.c_str(), kMaxEvalueWord);
        return false;
    }
    return ReadSeqSimData(file, group);
}

void InputLoader::SetGroupNames(const std::string& name0, const std::string& name1) {
    _proteins.SetGroupNames(name0, name1);
    _journal.Record("GRPN " + name0 + " " + name1);
}
