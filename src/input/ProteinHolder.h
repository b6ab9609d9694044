#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "input/Matrix.h"
#include "input/NodePrototype.h"
#include "input/ProteinNode.h"

class InputDiagnostics;
struct NetReadOptions;
class UserSettings;
class WordReader;

// The two protein networks (groups 0 and 1), filled by the file readers by
// name and then numbered and checked by Prepare. Owns every node and
// prototype; pointers to them stay valid until the holder is destroyed.
// Written on the main thread only, before the first worker job; read-only
// for everyone afterwards.
class ProteinHolder {
public:
    using NodesByName = std::map<std::string, ProteinNode*>;
    using ProtosByName = std::map<std::string, NodePrototype*>;

    explicit ProteinHolder(const UserSettings& userSettings);
    ~ProteinHolder();
    ProteinHolder(const ProteinHolder&) = delete;
    ProteinHolder& operator=(const ProteinHolder&) = delete;

    void SetGroupNames(const std::string& name0, const std::string& name1);

    // Finds the node of that (already normalised) name in group 0 or 1. An
    // unknown name gives null, or with create a new node bound to the name's
    // prototype; with create the result is never null.
    ProteinNode* Get(unsigned group, const std::string& name, bool create);

    // Readers. Each returns false, with a message, when its file cannot be
    // opened. The network readers report and skip bad content and otherwise
    // return true; the other two stop at the first malformed line.
    // NTW: a header line, then "group proteinA proteinB" per line.
    bool ReadNetwork(const std::string& path);
    // SIF: "source type target" triples, all into group.
    bool ReadNetworkSIF(const std::string& path, unsigned group);
    // Edge list: the first two words of a line are linked, both ways; further
    // words, blank lines and '#' lines are ignored. Lines with one word are
    // reported on standard error and skipped.
    bool ReadNetworkEdgeList(const std::string& path, unsigned group);
    // A database network file (BioGRID TAB, PSI-MI TAB, STRING links) known
    // by its first line, read with options, every link both ways; any other
    // file is read as an edge list. Ends with one line that counts the rows,
    // duplicates, self-interactions and dropped rows. False, with the cause
    // on standard error, when the file cannot be read or its header lacks a
    // column the options need.
    bool ReadDatabaseNetwork(const std::string& path, unsigned group, const NetReadOptions& options);
    // LEDA.GRAPH: nodes "|{name}|" numbered from 1, edges "i j ..."; directed
    // unless its direction line says -2. Unlike the others it returns false,
    // with the line reported on standard error and nothing loaded, when the
    // structure is damaged. Every listed node is created, linked or not.
    bool ReadNetworkLEDA(const std::string& path, unsigned group);
    // A name and 73 orbit counts per line, into group; lines accepted before
    // a malformed one stay loaded.
    bool ReadGraphletSigs(const std::string& path, unsigned group);
    // How a reader uses the work file of its text: not at all; read when it
    // was made from this text (--no-workfiles); or read, else written.
    enum class WorkFile { kUnused, kRead, kReadAndWrite };
    // BLAST scores between group 0 (rows) and group 1 (columns); the work
    // file is path + ".bin".
    bool ReadBLASTMatrix(const std::string& path, WorkFile workFile);

    // Checks the loaded data, assigns ids with prematching and computes the
    // logarithms. False, with the cause printed, when the networks cannot be
    // used.
    bool Prepare();

    // Frees the BLAST matrix and the BLAST node lists once the
    // precalculation has copied them; nodes and ids remain.
    void Cleanup();

    Matrix<double> blastMatrix;     // rows: group 0 entries, columns: group 1 entries
    ProtosByName protos[2];         // owning
    std::vector<ProteinNode*> blastNodes[2];  // in BLAST file order
    NodesByName nodesByName[2];               // owning
    std::vector<ProteinNode*> nodesById[2];   // element k has id k + 1
    std::string groupNames[2];
    bool hasGraphlets = false;  // a signature file was read
    bool hasBLAST = false;      // a BLAST file was read
    const UserSettings& settings;

private:
    NodePrototype* _GetProto(const std::string& name, unsigned group);
    // Adds the edge A -> B (both ways with forceUndirectedEdges); false only
    // for a self-loop, which is reported and dropped, its protein kept.
    bool _AddPairByName(unsigned group, const std::string& nameA, const std::string& nameB);
    void _SetupNodeIDs();
    bool _CheckNodes();
    bool _LacksAllSignatures(unsigned group) const;
    // Why _CheckNodes refused the node, as one line for the user.
    std::string _NodeFault(const ProteinNode& node, unsigned group, const std::string& name) const;
    void _PrecalcGraphletLogs();
    void _PrecalcDegreeLogs();
    bool _ReadBLASTProteinList(WordReader& words, InputDiagnostics& diagnostics, uint32_t height, uint32_t width);
    // listEndLine: the line of the last list entry, whose rest is read first.
    bool _ReadBLASTMatrixText(std::istream& in, InputDiagnostics& diagnostics, unsigned listEndLine,
                              uint32_t height, uint32_t width);
    // The cache file's matrix, when it holds textKey, the checksum of the text
    // it was made from; otherwise false with blastMatrix empty.
    bool _ReadBLASTMatrixBin(const std::string& cachePath, uint32_t textKey);
    bool _WriteBLASTMatrixBin(const std::string& cachePath, uint32_t textKey);

    // Hashed lookups into nodesByName, whose order numbers the proteins:
    // readers look a name up once or twice a line, and a file of a million
    // lines spent most of its reading in the ordered map's string compares.
    std::unordered_map<std::string_view, ProteinNode*> _nodeIndex[2];
};
