/*
 * Turns the words of the command line into settings, run options and file reads on a ProgramState.
 * Apply() walks the line twice; a walk looks an option up in cmdtab, checks its parameter count
 * and runs its handler only if the row belongs to the current pass. Between the walks the input
 * files named on the line are handed to the state, which may refuse them. Handlers return 0 or a
 * negative value, and the first failure ends the walk. Handlers that take a group name sit in pass
 * 1, because --groups sets the names in pass 0.
 */
#include "main/CmdlineParser.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <unistd.h>

#include "base/CheckedNumber.h"
#include "base/ProgressBar.h"
#include "export/NetworkExport.h"
#include "main/ProgramState.h"

namespace {

// Handlers report only success or failure; _HandleEntry() tests the sign and supplies the
// parameter count itself, so a handler never has to know how many words to skip.
const int kFailed = -1;

// Prints why an empty parameter fails the option.
bool isEmpty(const char* param, const char* option) {
    if (param[0] != '\0') return false;
    printf("Error: Option \"%s\": the parameter is empty\n", option);
    return true;
}

std::string optionName(const char* option) { return std::string("Option \"") + option + "\""; }

// Group 0 or 1 by the names of --groups, or -1 after printing the option's error.
int resolveGroup(ProgramState& state, const char* name, const char* option) {
    // Compares the whole name, case included, with the two names the state holds at this moment. A
    // handler that calls this must therefore run in pass 1, or a --groups further right on the
    // line would not have taken effect yet.
    for (unsigned group = 0; group < 2; ++group)
        if (state.proteins.groupNames[group] == name) return int(group);
    printf("Error: option \264%s\264: Unknown group \"%s\"\n", option, name);
    return kFailed;
}

// Reads the network file params[0] into the group params[1] names.
int readIntoGroup(ProgramState& state, const char* const* params, const char* option,
                  bool (ProgramState::*read)(const std::string& file, unsigned group)) {
    if (isEmpty(params[0], option) || isEmpty(params[1], option)) return kFailed;
    int group = resolveGroup(state, params[1], option);
    if (group < 0) return kFailed;
    // The reader arrives as a member pointer, so the formats that take a file and a group share
    // the same checks and differ only in this call. The index is 0 or 1 here, which makes the cast
    // to unsigned lossless.
    return (state.*read)(params[0], unsigned(group)) ? 0 : kFailed;
}

// Returns 0 so that a handler without parameters can be a single return statement.
int setFlag(unsigned& field, unsigned value) {
    field = value;
    return 0;
}

// A whole number within [smallest, largest], or the option fails.
int setNumber(unsigned& field, const char* param, const char* option, uint32_t smallest = 0,
              uint32_t largest = std::numeric_limits<uint32_t>::max()) {
    // The option name goes along as a label for messages, and the number is meant for the field
    // itself. Both bounds belong to the range; without explicit bounds it is 0 up to the largest
    // 32-bit value.
    return checkedNumber<uint32_t>(param, optionName(option).c_str(), smallest, largest, field) == NumberCheck::kFits
               ? 0
               : kFailed;
}

int setText(std::string& field, const char* param, const char* option) {
    if (isEmpty(param, option)) return kFailed;
    field = param;
    return 0;
}

int cmdNoWorkfiles(ProgramState& state, const char* const*) { return setFlag(state.options.noWorkfiles, 1); }

int cmdNoSave(ProgramState& state, const char* const*) { return setFlag(state.options.noSave, 1); }

int cmdAcceptEmpty(ProgramState& state, const char* const*) { return setFlag(state.options.acceptEmpty, 1); }

int cmdCreate(ProgramState& state, const char* const*) { return setFlag(state.options.createState, 1); }

int cmdUndirected(ProgramState& state, const char* const*) {
    return setFlag(state.settings.forceUndirectedEdges, 1);
}

// The option is worded as a negation while the setting is positive, hence the 0 where the other
// flags store 1.
int cmdNoPrematch(ProgramState& state, const char* const*) { return setFlag(state.settings.matchSameNames, 0); }

int cmdMaxiter(ProgramState& state, const char* const* params) {
    return setNumber(state.options.maxIterations, params[0], "maxiter");
}

int cmdMaxsecs(ProgramState& state, const char* const* params) {
    return setNumber(state.options.maxSecs, params[0], "maxsecs");
}

int cmdMaxsame(ProgramState& state, const char* const* params) {
    return setNumber(state.options.maxSame, params[0], "maxsame");
}

int cmdLogiter(ProgramState& state, const char* const* params) {
    return setNumber(state.options.logIterations, params[0], "logiter");
}

int cmdThreads(ProgramState& state, const char* const* params) {
    // Zero is within the range here, unlike for the population, which starts at kMinAgents.
    return setNumber(state.options.numThreads, params[0], "threads", 0, tolvar::RunOptions::kMaxThreads);
}

// A population below two cannot run.
int cmdPop(ProgramState& state, const char* const* params) {
    return setNumber(state.settings.maxAgents, params[0], "pop", UserSettings::kMinAgents, UserSettings::kMaxAgents);
}

int cmdAutosave(ProgramState& state, const char* const* params) {
    if (isEmpty(params[0], "autosave")) return kFailed;
    return setNumber(state.options.autosaveSecs, params[0], "autosave");
}

int cmdLogfile(ProgramState& state, const char* const* params) {
    return setText(state.options.logFile, params[0], "logfile");
}

int cmdSave(ProgramState& state, const char* const* params) {
    // Records that the name came from --save: saveFile alone cannot tell, since --resume may fill
    // it too.
    state.options.saveNamed = true;
    return setText(state.options.saveFile, params[0], "save");
}

int cmdResume(ProgramState& state, const char* const* params) {
    if (setText(state.options.resumeFile, params[0], "resume") < 0) return kFailed;
    // The resumed file becomes the save file only while no other name is set. The order of the two
    // options does not matter: in "--save b --resume a" the name b is kept, and in "--resume a
    // --save b" cmdSave replaces a with b.
    if (state.options.saveFile.empty()) state.options.saveFile = params[0];
    return 0;
}

int cmdConfig(ProgramState& state, const char* const* params) {
    // Passes on the whole "key=value" word; splitting it and judging the key are left to the
    // state.
    return state.HandleCommandlineCmd(params[0]) ? 0 : kFailed;
}

int cmdGroups(ProgramState& state, const char* const* params) {
    if (isEmpty(params[0], "groups") || isEmpty(params[1], "groups")) return kFailed;
    // One name for both would put every file into the first network.
    if (strcmp(params[0], params[1]) == 0) {
        printf("Error: Option \"groups\": the two names must differ, \"%s\" is given for both\n", params[0]);
        return kFailed;
    }
    state.SetGroupNames(params[0], params[1]);
    return 0;
}

int cmdNtw(ProgramState& state, const char* const* params) {
    if (isEmpty(params[0], "ntw")) return kFailed;
    return state.ReadNetwork(params[0]) ? 0 : kFailed;
}

int cmdBlast(ProgramState& state, const char* const* params) {
    if (isEmpty(params[0], "blast")) return kFailed;
    return state.ReadBLASTMatrix(params[0]) ? 0 : kFailed;
}

int cmdSif(ProgramState& state, const char* const* params) {
    return readIntoGroup(state, params, "sif", &ProgramState::ReadNetworkSIF);
}

int cmdGrsig(ProgramState& state, const char* const* params) {
    if (isEmpty(params[0], "grsig") || isEmpty(params[1], "grsig")) return kFailed;
    // Does the steps of readIntoGroup() by hand, because the check for --grsig-auto needs the
    // resolved group and has to come before the file is read.
    int group = resolveGroup(state, params[1], "grsig");
    if (group < 0) return kFailed;
    // Two sources for one group would keep the first and drown the console in duplicates.
    if (state.CountsGraphletSigs(unsigned(group))) {
        printf("Error: Option \"grsig\": group \"%s\" is counted by --grsig-auto: give one of the two\n", params[1]);
        return kFailed;
    }
    return state.ReadGraphletSigs(params[0], unsigned(group)) ? 0 : kFailed;
}

int cmdEl(ProgramState& state, const char* const* params) {
    return readIntoGroup(state, params, "el", &ProgramState::ReadNetworkEdgeList);
}

int cmdNet(ProgramState& state, const char* const* params) {
    return readIntoGroup(state, params, "net", &ProgramState::ReadDatabaseNetwork);
}

int cmdBiogridId(ProgramState& state, const char* const* params) {
    // An unknown name ends in the error below. The accepted words are repeated in that message and
    // in the table's description, so a new one has to be added there as well.
    if (biogridIdFromName(params[0], state.settings.netRead.biogridId)) return 0;
    printf("Error: Option \"biogrid-id\": \"%s\" is none of entrez, symbol, swissprot\n", params[0]);
    return kFailed;
}

int cmdInteractions(ProgramState& state, const char* const* params) {
    if (interactionKindFromName(params[0], state.settings.netRead.interactions)) return 0;
    printf("Error: Option \"interactions\": \"%s\" is none of physical, genetic, all\n", params[0]);
    return kFailed;
}

int cmdMinScore(ProgramState& state, const char* const* params) {
    // Both ends are accepted, so 0 and 1000 are valid and 1001 fails the option.
    return setNumber(state.settings.netRead.minScore, params[0], "min-score", 0, 1000);
}

int cmdKeepInterspecies(ProgramState& state, const char* const*) {
    state.settings.netRead.keepInterspecies = true;
    return 0;
}

int cmdGw(ProgramState& state, const char* const* params) {
    return readIntoGroup(state, params, "gw", &ProgramState::ReadNetworkLEDA);
}

int cmdScore(ProgramState& state, const char* const* params) { return setText(state.options.scoreFile, params[0], "score"); }

int cmdStart(ProgramState& state, const char* const* params) { return setText(state.options.startFile, params[0], "start"); }

int cmdTruth(ProgramState& state, const char* const* params) { return setText(state.options.truthFile, params[0], "truth"); }

// Refused now rather than at the first save, after hours of work.
int cmdExport(ProgramState& state, const char* const* params) {
    if (isEmpty(params[0], "export")) return kFailed;
    std::string reason;
    // checkPath() supplies the reason text for the message; the path is stored only after it has
    // been accepted.
    if (!NetworkExport::checkPath(params[0], reason)) {
        printf("Error: Option \"export\": %s\n", reason.c_str());
        return kFailed;
    }
    state.options.exportFile = params[0];
    return 0;
}

// main answers --help and --version before the command line is applied.
int cmdAnsweredFirst(ProgramState&, const char* const*) { return 0; }

int cmdQuiet(ProgramState& state, const char* const*) {
    // With --quiet the progress bar is drawn only when standard output is a terminal, so a
    // redirected log stays free of it. Without the option this handler does not run and the switch
    // keeps its value.
    ProgressBar::drawn = isatty(STDOUT_FILENO) != 0;
    return setFlag(state.options.quiet, 1);
}

// Empty words are accepted here: the file is only named now and read later.
int cmdSeqsim(ProgramState& state, const char* const* params) {
    int group = resolveGroup(state, params[1], "seqsim");
    if (group < 0) return kFailed;
    return state.ReadSeqSimData(params[0], unsigned(group)) ? 0 : kFailed;
}

int cmdGrsigAuto(ProgramState& state, const char* const* params) {
    if (isEmpty(params[0], "grsig-auto")) return kFailed;
    int group = resolveGroup(state, params[0], "grsig-auto");
    if (group < 0) return kFailed;
    // The other half of the check in cmdGrsig(): a name that is not empty means an earlier --grsig
    // already supplied this group.
    const std::string given = state.SignatureFileOf(unsigned(group));
    if (!given.empty()) {
        printf("Error: Option \"grsig-auto\": group \"%s\" has the --grsig file '%s': give one of the two\n",
               params[0], given.c_str());
        return kFailed;
    }
    state.CountGraphletSigs(unsigned(group));
    return 0;
}

int cmdAlgo(ProgramState& state, const char* const* params) {
    // Keeps an explicit "--algo colony" apart from a run where nothing was chosen; by the help
    // text, ec and s3 run islands only when neither --algo nor --islands is given.
    state.options.algorithmGiven = true;
    if (strcmp(params[0], "colony") == 0) {
        state.options.algorithm = ALGO_TOLVAR;
        return 0;
    }
    if (strcmp(params[0], "anneal") == 0) {
        state.options.algorithm = ALGO_ANNEAL;
        return 0;
    }
    printf("Error: option \264algo\264: Unknown algorithm \"%s\" (colony or anneal)\n", params[0]);
    return kFailed;
}

int cmdObjective(ProgramState& state, const char* const* params) {
    if (!objectiveFromName(params[0], state.settings.objective)) {
        printf("Error: option \264objective\264: Unknown objective \"%s\" (ged, ec or s3)\n", params[0]);
        return kFailed;
    }
    // Set only after the name was recognised, so the flag implies a valid objective.
    state.settings.objectiveGiven = true;
    return 0;
}

int cmdSeqWeight(ProgramState& state, const char* const* params) {
    if (checkedNumber<double>(params[0], optionName("seq-weight").c_str(), 0.0, 1.0, state.settings.seqWeight) !=
        NumberCheck::kFits)
        return kFailed;
    // A given 0 must differ from no weight at all: by the help text, ec and s3 with a similarity
    // file use 0.85 by default, which "--seq-weight 0" has to be able to override.
    state.settings.seqWeightGiven = true;
    return 0;
}

int cmdMaxEvalue(ProgramState& state, const char* const* params) {
    // There is no practical upper limit, but the range needs one, so it is the largest finite
    // double.
    return checkedNumber<double>(params[0], optionName("max-evalue").c_str(), 0.0, std::numeric_limits<double>::max(),
                                 state.settings.seqSimMaxEvalue) == NumberCheck::kFits
               ? 0
               : kFailed;
}

int cmdSeed(ProgramState& state, const char* const* params) {
    if (checkedNumber<uint64_t>(params[0], optionName("seed").c_str(), state.options.seed) != NumberCheck::kFits)
        return kFailed;
    // Zero is a valid seed like the rest of the 64-bit range, so no value is left over to mean
    // "not given" and a separate flag is needed.
    state.options.seedGiven = true;
    return 0;
}

// "N" or "N:K", digits only: N islands, K of them colonies.
int cmdIslands(ProgramState& state, const char* const* params) {
    const std::string text = params[0];
    // "4:1" splits into "4" and "1". In "4" the search yields npos, and substr(0, npos) then takes
    // the whole text as the count.
    const size_t colon = text.find(':');
    const std::string count = text.substr(0, colon);
    const std::string colonies = colon == std::string::npos ? "" : text.substr(colon + 1);
    // Turns away signs, blanks and empty words before the range checks. ":2" and "4:" fail for the
    // empty half, and "4:1:2" fails because the second half, "1:2", still holds a colon.
    auto digitsOnly = [](const std::string& word) {
        return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digitsOnly(count) || (colon != std::string::npos && !digitsOnly(colonies))) {
        printf("Error: Option \"islands\": \"%s\" is not of the form N or N:K\n", params[0]);
        return kFailed;
    }
    const std::string name = optionName("islands");
    tolvar::RunOptions& options = state.options;
    // The island count has to be stored first: the default number of colonies is derived from it,
    // and it is the upper bound for a given K.
    if (checkedNumber<uint32_t>(count.c_str(), name.c_str(), 1, tolvar::RunOptions::kMaxIslands, options.islands) !=
        NumberCheck::kFits)
        return kFailed;
    if (colon == std::string::npos) {
        options.islandColonies = tolvar::RunOptions::defaultIslandColonies(options.islands);
        return 0;
    }
    // K may be 0 or as large as N: "4:0" and "4:4" pass, "4:5" does not.
    return checkedNumber<uint32_t>(colonies.c_str(), name.c_str(), 0, options.islands, options.islandColonies) ==
                   NumberCheck::kFits
               ? 0
               : kFailed;
}

// Options that may stand more than once: each further one reads one more file
// into a network or sets one more key. Any other would silently replace the
// value given before.
bool isRepeatable(const CmdEntry& entry) {
    // Compares handlers rather than words, so --config and its short form -c are covered by one
    // entry. A new option that may be repeated must have its handler added here, or its second use
    // is refused.
    for (auto handler : {cmdConfig, cmdNtw, cmdSif, cmdEl, cmdNet, cmdGw, cmdGrsig, cmdGrsigAuto})
        if (entry.handler == handler) return true;
    return false;
}

}  // namespace

// The columns are word, handler, parameter count, pass, usage, description and kind of input file;
// the last three stay null when left out. A row with a description also needs a usage, at least an
// empty one, because the help printer reads it. A row in pass 1 can rely on the settings made in
// pass 0. The null row must stay last, since the lookups stop only there.
const CmdEntry cmdtab[] = {
    {"no-workfiles", cmdNoWorkfiles, 0, 0},
    {"no-save", cmdNoSave, 0, 0},
    {"accept-empty", cmdAcceptEmpty, 0, 0},
    {"create", cmdCreate, 0, 0},
    {"maxiter", cmdMaxiter, 1, 0},
    {"maxsecs", cmdMaxsecs, 1, 0},
    {"maxsame", cmdMaxsame, 1, 0},
    {"logfile", cmdLogfile, 1, 0},
    {"logiter", cmdLogiter, 1, 0},
    {"threads", cmdThreads, 1, 0},
    {"config", cmdConfig, 1, 0},
    {"c", cmdConfig, 1, 0},
    {"autosave", cmdAutosave, 1, 0},
    {"save", cmdSave, 1, 0},
    {"resume", cmdResume, 1, 0},
    {"groups", cmdGroups, 2, 0},
    {"ntw", cmdNtw, 1, 1, nullptr, nullptr, "network"},
    {"sif", cmdSif, 2, 1, nullptr, nullptr, "network"},
    {"grsig", cmdGrsig, 2, 1, nullptr, nullptr, "graphlet signatures"},
    {"blast", cmdBlast, 1, 1, nullptr, nullptr, "BLAST matrix"},
    {"seqsim", cmdSeqsim, 2, 1, nullptr, nullptr, "similarity file"},
    {"pop", cmdPop, 1, 0},
    {"undirected", cmdUndirected, 0, 0},
    {"no-prematch", cmdNoPrematch, 0, 0},
    {"grsig-auto", cmdGrsigAuto, 1, 1, "<GroupName>", "Count the graphlet signatures of the group from its links."},
    {"algo", cmdAlgo, 1, 0, "<name>",
     "The algorithm of the run: colony or anneal (default: colony;\nunder --objective ec or s3 the islands of --islands 4)."},
    {"el", cmdEl, 2, 1, "<file> <GroupName>", "Read network file, edge list (two columns, undirected).", "network"},
    {"gw", cmdGw, 2, 1, "<file> <GroupName>", "Read network file, LEDA .gw format.", "network"},
    {"score", cmdScore, 1, 0, "<alignment file>",
     "Print the scores and measures of a two-column alignment\n(group 0 first), write its report and exit without optimising."},
    {"start", cmdStart, 1, 0, "<alignment file>",
     "Put a two-column alignment into the initial population."},
    {"truth", cmdTruth, 1, 0, "<alignment file>", "True pairs, two columns: adds NC to the measures."},
    {"export", cmdExport, 1, 0, "<file>",
     "Write the aligned network at every save and with --score:\n"
     "<file>.graphml as GraphML (Cytoscape, networkx, igraph, Gephi),\n"
     "<file>.sif as SIF with <file>.sif.nodes.tsv beside it."},
    {"quiet", cmdQuiet, 0, 0, "",
     "No per-round lines: one progress line every 10 seconds\n(round, best score, EC, S3, seconds) and the summary."},
    {"help", cmdAnsweredFirst, 0, 0, "", "Print this help and exit."},
    {"version", cmdAnsweredFirst, 0, 0, "", "Print the version and exit."},
    {"seed", cmdSeed, 1, 0, "<N>", "Repeat a run exactly: the same N gives the same result\nwith any number of threads."},
    {"islands", cmdIslands, 1, 0, "<N>[:<K>]",
     "Run N searches sharing the workers, K of them bee colonies and\nthe others simulated annealing, in a ring that passes on\ntheir best alignments (default K: see the README)."},
    {"objective", cmdObjective, 1, 0, "<ged|ec|s3>",
     "What the search minimises: the GED score of the config keys\n(default), or the measure EC or S3 (every protein of the\nsmaller network then stays paired). ged runs the bee colony;\nec and s3 run --islands 4 unless --algo or --islands is given."},
    {"seq-weight", cmdSeqWeight, 1, 0, "<W>",
     "The similarity's share of the objective, 0 to 1 (with --seqsim;\ndefault 0, for ec and s3 with a similarity file 0.85)."},
    {"max-evalue", cmdMaxEvalue, 1, 0, "<E>",
     "Leave out the hits of a sequence-search output read by --seqsim\nwhose e-value is above E (default 0.001)."},
    {"net", cmdNet, 2, 1, "<file> <GroupName>",
     "Read a database network file: BioGRID TAB 3.0, PSI-MI TAB\n(IntAct, MINT, BioGRID) or STRING protein.links, known by its\n"
     "first line; another file is read as an edge list.",
     "network"},
    {"biogrid-id", cmdBiogridId, 1, 0, "<name>",
     "The protein names of BioGRID files: entrez, the Entrez Gene id\n(default), symbol, the official symbol, or swissprot, the\n"
     "SWISS-PROT accession (as UniProt sequences are named)."},
    {"interactions", cmdInteractions, 1, 0, "<kind>",
     "The BioGRID interactions read: physical (default), genetic or all."},
    {"min-score", cmdMinScore, 1, 0, "<N>",
     "The least STRING combined score read, 0 to 1000 (default 700,\nhigh confidence)."},
    {"keep-interspecies", cmdKeepInterspecies, 0, 0, "",
     "Read database rows between proteins of two organisms too."},
    {nullptr, nullptr, 0, 0},
};

// Drops the program name, so index 0 is the first word the user typed. The pointers go into argv,
// which must outlive the parser.
CmdlineParser::CmdlineParser(int argc, char** argv) : _count(argc - 1), _args(argv + 1) {}

bool CmdlineParser::Apply(ProgramState& state) {
    // Pass 0 looks up all words of the line, including options that act later, so a misspelt
    // option or a lacking parameter stops the run before the first input file is read. Call this
    // once per parser: _given is not cleared, and a second call would report the options of the
    // first as duplicates.
    if (!_ApplyPass(state, 0)) return false;
    if (!state.ClaimRunFiles(InputFiles())) {
        puts("There were command line errors, bailing out...");
        return false;
    }
    return _ApplyPass(state, 1);
}

std::vector<NamedFile> CmdlineParser::InputFiles() const {
    std::vector<NamedFile> files;
    for (int i = 0; i < _count; ++i) {
        const char* option = _args[i];
        // Parameters are passed over by their missing dash. This works because _HandleEntry() does
        // not accept a parameter that starts with one.
        if (option[0] != '-') continue;
        while (*option == '-') ++option;
        // Checks the bounds itself rather than relying on pass 0, since the method is public and
        // may be called first. An option at the end of the line or with an empty file name adds
        // nothing; a repeated option adds one file for each use.
        for (const CmdEntry* entry = cmdtab; entry->handler; ++entry)
            if (entry->reads && strcmp(entry->option, option) == 0 && i + 1 < _count && _args[i + 1][0] != '\0')
                files.push_back({_args[i + 1], entry->option, entry->reads});
    }
    return files;
}

bool CmdlineParser::_ApplyPass(ProgramState& state, int pass) {
    for (int i = 0; i < _count;) {
        // Moves on by the option word plus its parameters: in "--groups A B --ntw f" the index
        // goes from 0 to 3 and then to 5, the end of the line.
        int consumed = _HandleEntry(i, state, pass);
        if (consumed < 0) {
            puts("There were command line errors, bailing out...");
            return false;
        }
        i += consumed + 1;
    }
    return true;
}

int CmdlineParser::_HandleEntry(int index, ProgramState& state, int pass) {
    const char* word = _args[index];
    // Surplus parameters end up here: "--pop 10 20" consumes 10, and the next call starts at 20,
    // which belongs to no option.
    if (word[0] != '-') {
        printf("Error: No context for \"%s\"\n", word);
        return kFailed;
    }
    // The number of dashes does not matter, so -c and --c find the same row.
    const char* option = word;
    while (*option == '-') ++option;
    if (*option == '\0') {
        puts("Error: Malformed command line: empty option");
        return kFailed;
    }
    uint32_t available = 0;
    // Counts the words up to the next one that starts with a dash. A negative number or a file
    // name with a leading dash therefore does not count as a parameter: "--pop -5" fails with 0
    // params given.
    for (int k = index + 1; k < _count && _args[k][0] != '-'; ++k) ++available;

    const CmdEntry* entry = cmdtab;
    while (entry->handler && strcmp(entry->option, option) != 0) ++entry;
    if (!entry->handler) {
        printf("Error: Unknown option: \"%s\"\n", option);
        return kFailed;
    }
    // Only too few words are an error here, and the check guarantees the handler as many
    // parameters as its row declares, so handlers index params without a test of their own.
    if (available < entry->numParams) {
        printf("Error: Option \"%s\": Need %u params, got %u\n", option, entry->numParams, available);
        return kFailed;
    }
    // Limited to pass 0 because pass 1 walks the same words again and would find them all in
    // _given. The comparison by handler also catches two different words for one option.
    if (pass == 0 && !isRepeatable(*entry)) {
        for (const CmdEntry* given : _given)
            if (given->handler == entry->handler) {
                printf("Error: Option \"%s\" is given more than once: give it once\n", option);
                return kFailed;
            }
        _given.push_back(entry);
    }
    // An option of the other pass still reports its parameters as consumed, which keeps both walks
    // in step. The option line below is thus printed once per use, in the pass where it acts.
    if (int(entry->pass) != pass) return int(entry->numParams);
    printf("Option: %s\n", option);
    // The handler sees its first parameter as params[0], directly in argv.
    int result = entry->handler(state, _args + index + 1);
    return result < 0 ? result : int(entry->numParams);
}
