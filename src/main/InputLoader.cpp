#include "main/InputLoader.h"

#include <cstdio>
#include <fstream>

#include "base/AtomicFile.h"
#include "base/ProgressBar.h"
#include "base/StringUtils.h"
#include "graphlets/GroupSignatures.h"
#include "graphlets/OrbitCounter.h"
#include "input/ProteinHolder.h"
#include "main/StateJournal.h"
#include "settings/UserSettings.h"

InputLoader::InputLoader(UserSettings& settings, ProteinHolder& proteins, StateJournal& journal, ThreadPool* pool)
    : _settings(settings), _proteins(proteins), _journal(journal), _pool(pool) {
    _AddStateCommands();
}

void InputLoader::_AddStateCommands() {
    _journal.AddCommand("GRPN", [this](const std::string& arg) {
        std::string name0, name1;
        if (!splitString(arg, name0, name1)) return false;
        SetGroupNames(name0, name1);
        return true;
    });
    _journal.AddCommand("NTW", [this](const std::string& arg) { return ReadNetwork(arg); });
    _journal.AddCommand("BLASTMTX", [this](const std::string& arg) { return ReadBLASTMatrix(arg); });
    using GroupRead = bool (InputLoader::*)(const std::string& file, unsigned group);
    const struct {
        const char* word;
        GroupRead read;
    } groupCommands[] = {{"GRSIGS", &InputLoader::ReadGraphletSigs},    {"NTWSIF", &InputLoader::ReadNetworkSIF},
                         {"SEQSIM", &InputLoader::ReadSeqSimData},      {"NTWEL", &InputLoader::ReadNetworkEdgeList},
                         {"NTWGW", &InputLoader::ReadNetworkLEDA}};
    // "group file", the group 0 or 1.
    for (const auto& command : groupCommands) {
        const char* word = command.word;
        const GroupRead read = command.read;
        _journal.AddCommand(word, [this, word, read](const std::string& arg) {
            std::string groupText, file;
            unsigned group;
            return splitString(arg, groupText, file) && StateJournal::ReadNumber(groupText, word, group, 1) &&
                   (this->*read)(file, group);
        });
    }
}

bool InputLoader::LoadCountedGraphletSigs() {
    for (unsigned group = 0; group < 2; ++group)
        if (_countGraphlets[group] && !_LoadCountedGraphletSigs(group)) return false;
    return true;
}

bool InputLoader::_NetworkRead(bool read, const std::string& line) {
    if (!read) return false;
    _networkRead = true;
    _undirectedWhenRead = _settings.forceUndirectedEdges;
    _journal.Record(line);
    return true;
}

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

bool InputLoader::ReadNetworkLEDA(const std::string& file, unsigned group) {
    return _NetworkRead(_proteins.ReadNetworkLEDA(file, group), "NTWGW " + std::to_string(group) + " " + file);
}

bool InputLoader::ReadGraphletSigs(const std::string& file, unsigned group) {
    if (!_proteins.ReadGraphletSigs(file, group)) return false;
    _journal.Record("GRSIGS " + std::to_string(group) + " " + file);
    return true;
}

bool InputLoader::_LoadCountedGraphletSigs(unsigned group) {
    const GroupSignatures signatures(_proteins, group);
    const std::string file = signatures.fileName();
    // A resumed state that read the file already must not read it twice.
    if (_journal.IsRecorded("GRSIGS " + std::to_string(group) + " " + file)) return true;
    if (std::ifstream(file)) {
        printf("ProgramState: Reusing graphlet signatures of group %u from '%s'\n", group, file.c_str());
    } else {
        printf("ProgramState: Counting graphlet signatures of group %u (%u proteins, %llu links)...\n", group,
               signatures.graph().nodeCount(), (unsigned long long)signatures.graph().linkCount());
        const OrbitCounter counter(signatures.graph());
        OrbitCounts counts;
        {
            ProgressBar progress(counter.jobCount());
            counts = counter.count(_pool, [&progress] { progress.Step(); });
        }
        AtomicFile out;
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
    if (!_proteins.ReadBLASTMatrix(file, true)) return false;
    _journal.Record(line);
    return true;
}

bool InputLoader::ReadSeqSimData(const std::string& file, unsigned group) {
    _settings.seqSimFile = file;
    _settings.seqSimGroup = group;
    _journal.Record("SEQSIM " + std::to_string(group) + " " + file);
    return true;
}

void InputLoader::SetGroupNames(const std::string& name0, const std::string& name1) {
    _proteins.SetGroupNames(name0, name1);
    _journal.Record("GRPN " + name0 + " " + name1);
}
