/*
 * Feeds arbitrary bytes to the readers of networks, protein data, matrices, state files and
 * command lines. File readers get the bytes through a file of fixed name in the current directory,
 * so processes running at the same time need separate folders; the command line is cut from the
 * bytes in memory. Entries that need a run build a QuietState, which writes the sample files
 * before anything reads them. kTargets pairs each entry with its name, and find searches that
 * table.
 */
#include "FuzzEntries.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "input/Matrix.h"
#include "input/ProteinHolder.h"
#include "main/CmdlineParser.h"
#include "main/ProgramState.h"
#include "optimiser/AgentMgr.h"
#include "optimiser/BeeColony.h"
#include "settings/UserSettings.h"

namespace fuzzentry {
namespace {

// Two small networks with prematched and unmatched names, for the inputs
// that need networks to act on; the seed corpora name these files.
const char kNetworkA[] = "A u B\nB u C\nC d D\nD u A\nE u A\n";
const char kNetworkB[] = "A u B\nB u C\nX u C\nY d X\nZ u Y\nZ u B\n";
const char kNetworkNtw[] = "group a b\nG0 A B\nG0 B C\nG1 A B\nG1 X C\n";
const char kNetworkAEdges[] = "# as a.sif, undirected\nA B\nB C\nC D\nD A\nE A\n";
// The same six links as b.sif, with the nodes numbered from 1 in the order listed: "4 3" is X to
// C.
const char kNetworkBLeda[] =
    "LEDA.GRAPH\nstring\nshort\n-1\n6\n|{A}|\n|{B}|\n|{C}|\n|{X}|\n|{Y}|\n|{Z}|\n"
    "6\n1 2 0 |{}|\n2 3 0 |{}|\n4 3 0 |{}|\n5 4 0 |{}|\n6 5 0 |{}|\n6 2 0 |{}|\n";
const char kSimilarities[] = "A A 0.9\nB B 0.5\nC X 0.2\n";

// Replaces the file of an earlier input. A file that cannot be opened is skipped without a
// message, and empty input leaves an empty file.
void writeFile(const char* path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path, "wb");
    if (!file) return;
    if (size > 0) fwrite(data, 1, size, file);
    fclose(file);
}

void writeText(const char* path, const char* text) {
    writeFile(path, reinterpret_cast<const uint8_t*>(text), strlen(text));
}

// These lists must name the proteins of a.sif and b.sif; their lengths, 5 and 6, are repeated in
// the matrix header and in the loops that fill it.
const char* const kNames0[] = {"A", "B", "C", "D", "E"};
const char* const kNames1[] = {"A", "B", "C", "X", "Y", "Z"};

// Signatures for every protein of both networks, and a BLAST matrix over them.
void writeProteinData() {
    std::string signatures, blast = "5 6\n";
    unsigned seed = 1;
    for (const char* name : {"A", "B", "C", "D", "E", "X", "Y", "Z"}) {
        signatures += name;
        // The seed itself is not reduced, only the printed value, and unsigned overflow simply
        // wraps. The first protein starts with 7, 4, 7, from seeds 7, 50 and 352, so the file is
        // the same on each run.
        for (unsigned k = 0; k < 73; ++k) signatures += " " + std::to_string((seed = seed * 7 + k) % 23);
        signatures += "\n";
    }
    for (const char* name : kNames0) blast += std::string("1 ") + name + " ";
    for (const char* name : kNames1) blast += std::string("2 ") + name + " ";
    blast.back() = '\n';  // the matrix must start on a line of its own
    for (unsigned row = 0; row < 5; ++row) {
        // Gives small scores with zeros among them: row 0 reads 0 1 2 3 0 1 and row 1 reads 2 3 0
        // 1 2 3.
        for (unsigned column = 0; column < 6; ++column) blast += std::to_string((row * 6 + column) % 4) + " ";
        blast += "\n";
    }
    writeText("s.sigs", signatures.c_str());
    writeText("m.blast", blast.c_str());
}

void writeNetworks() {
    writeText("a.sif", kNetworkA);
    writeText("b.sif", kNetworkB);
    writeText("g.ntw", kNetworkNtw);
    writeText("a.el", kNetworkAEdges);
    writeText("b.gw", kNetworkBLeda);
    writeText("p.seqsim", kSimilarities);
    writeProteinData();
}

// A run's state without threads, with the work files left unwritten.
struct QuietState {
    // The files are written first, so that a state file or command line under test can name them.
    QuietState() {
        writeNetworks();
        state.options.noWorkfiles = 1;
        state.SetGroupNames("G0", "G1");
    }
    // Works on the files the constructor wrote. The results are not checked, as these networks are
    // fixed and not the input under test.
    void loadNetworks() {
        state.ReadNetworkSIF("a.sif", 0);
        state.ReadNetworkSIF("b.sif", 1);
    }
    ProgramState state{nullptr};
};

bool fuzzNtw(const uint8_t* data, size_t size) {
    writeFile("input.ntw", data, size);
    UserSettings settings;
    ProteinHolder proteins(settings);
    proteins.SetGroupNames("G0", "G1");
    return proteins.ReadNetwork("input.ntw");
}

namespace {

// The bytes read as both networks by one of the one-network readers.
bool readAsBothNetworks(const uint8_t* data, size_t size, const char* file,
                        bool (ProteinHolder::*read)(const std::string&, unsigned)) {
    // One file serves both groups, so both networks have the same names. The second read runs only
    // when the first succeeded.
    writeFile(file, data, size);
    UserSettings settings;
    ProteinHolder proteins(settings);
    return (proteins.*read)(file, 0) && (proteins.*read)(file, 1);
}

}  // namespace

bool fuzzSif(const uint8_t* data, size_t size) {
    return readAsBothNetworks(data, size, "input.sif", &ProteinHolder::ReadNetworkSIF);
}

bool fuzzEdgeList(const uint8_t* data, size_t size) {
    return readAsBothNetworks(data, size, "input.el", &ProteinHolder::ReadNetworkEdgeList);
}

// Read under every identifier and kind of interaction, the cuts kept and not.
bool fuzzDatabaseNetwork(const uint8_t* data, size_t size) {
    writeFile("input.net", data, size);
    UserSettings settings;
    ProteinHolder proteins(settings);
    NetReadOptions options;
    bool read = true;
    // The passes read into groups 0, 1 and 0 with minimum scores 0, 400 and 800, and only the
    // middle one keeps links between species. The first refusal ends the loop and becomes the
    // result.
    for (unsigned pass = 0; pass < 3 && read; ++pass) {
        options.biogridId = BiogridId(pass);
        options.interactions = InteractionKind(pass);
        options.keepInterspecies = pass == 1;
        options.minScore = pass * 400;
        read = proteins.ReadDatabaseNetwork("input.net", pass % 2, options);
    }
    return read;
}

bool fuzzLeda(const uint8_t* data, size_t size) {
    return readAsBothNetworks(data, size, "input.gw", &ProteinHolder::ReadNetworkLEDA);
}

bool fuzzGraphlets(const uint8_t* data, size_t size) {
    writeFile("input.sigs", data, size);
    QuietState run;
    run.loadNetworks();
    return run.state.ReadGraphletSigs("input.sigs", 0) && run.state.ReadGraphletSigs("input.sigs", 1) &&
           run.state.Prepare();
}

bool fuzzBlast(const uint8_t* data, size_t size) {
    writeFile("input.blast", data, size);
    QuietState run;
    run.loadNetworks();
    return run.state.proteins.ReadBLASTMatrix("input.blast", ProteinHolder::WorkFile::kUnused) && run.state.Prepare();
}

bool fuzzMatrixFile(const uint8_t* data, size_t size) {
    writeFile("input.bin", data, size);
    Matrix<double> scores;
    Matrix<uint8_t> connections;
    bool read = scores.readFromFile("input.bin");
    // The second read stands left of the || so that it runs even when the first one succeeded; the
    // bytes count as accepted if either element type fits.
    return connections.readFromFile("input.bin") || read;
}

bool fuzzSeqSim(const uint8_t* data, size_t size) {
    writeFile("input.seqsim", data, size);
    QuietState run;
    run.loadNetworks();
    return run.state.ReadSeqSimData("input.seqsim", 0) && run.state.Prepare();
}

// Replays the bytes as a state file next to the networks it may name, with
// the colony's agent pool taking the agent records, then saves it again.
bool fuzzStateFile(const uint8_t* data, size_t size) {
    writeFile("input.state", data, size);
    QuietState run;
    BeeColony colony(run.state.data, run.state.options, nullptr);
    AgentMgr agents(run.state.data);
    colony.Link(agents);
    // The colony must be linked and set as the solver before Load, so that agent records in the
    // file have a taker.
    run.state._solver = &colony;
    bool accepted =
        run.state.Load("input.state") && run.state.data.precalculated() && run.state.SaveState("saved.state");
    // The state outlives the colony, which is destroyed first as the later local, so the pointer
    // is taken back before that.
    run.state._solver = nullptr;
    colony.Unlink();
    return accepted;
}

// The bytes are the arguments, separated by NUL bytes.
bool fuzzCommandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> words(1, "tolvar");
    const char* text = reinterpret_cast<const char*>(data);
    // The bound includes size, so that a trailing NUL yields a last, empty argument, and empty
    // input yields one empty argument. "a", NUL, "b" has size 3: the words start at 0 and 2, then
    // start becomes 4 and the loop ends.
    for (size_t start = 0; start <= size;) {
        const char* nul = static_cast<const char*>(memchr(text + start, '\0', size - start));
        size_t end = nul ? size_t(nul - text) : size;
        words.emplace_back(text + start, end - start);
        start = end + 1;
    }
    // These pointers lead into the strings of words, which must not grow or change from here on.
    // The closing null matches the argv that main receives.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    QuietState run;
    CmdlineParser parser(int(words.size()), argv.data());
    return parser.Apply(run.state) && run.state.Prepare();
}

}  // namespace

const Target kTargets[] = {
    {"ntw", fuzzNtw},
    {"sif", fuzzSif},
    {"el", fuzzEdgeList},
    {"net", fuzzDatabaseNetwork},
    {"gw", fuzzLeda},
    {"graphlets", fuzzGraphlets},
    {"blast", fuzzBlast},
    {"matrixfile", fuzzMatrixFile},
    {"seqsim", fuzzSeqSim},
    {"statefile", fuzzStateFile},
    {"cmdline", fuzzCommandLine},
    {nullptr, nullptr},
};

Entry find(const char* name) {
    for (const Target* target = kTargets; target->name; ++target)
        if (strcmp(target->name, name) == 0) return target->entry;
    return nullptr;
}

}  // namespace fuzzentry
