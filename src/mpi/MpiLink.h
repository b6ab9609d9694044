#pragma once
// The processes that mpirun started for one run, linked by MPI. Only the
// main thread calls MPI; the worker pools never do.
#include <mpi.h>

#include <list>
#include <memory>
#include <vector>

#include "islands/ProcessLink.h"

class MpiLink : public ProcessLink {
public:
    // Joins the other processes of the job when mpirun started this one with
    // others; null otherwise (MPI is then never started, and a run goes on as
    // a single process does). False in `failed`, null returned, when MPI could
    // not be started (it printed why).
    static std::unique_ptr<MpiLink> join(int& argc, char**& argv, bool& failed);
    // Ends MPI: every process of the job must get here.
    ~MpiLink() override;
    MpiLink(const MpiLink&) = delete;
    MpiLink& operator=(const MpiLink&) = delete;

    uint32_t process() const override { return _process; }
    uint32_t processes() const override { return _processes; }
    bool anyOf(bool mine) override;
    std::vector<uint32_t> gather(const std::vector<uint32_t>& mine) override;
    void send(uint32_t to, int tag, std::vector<uint32_t> words) override;
    std::vector<uint32_t> receive(uint32_t from, int tag) override;
    void waitSends() override;

private:
    MpiLink(uint32_t process, uint32_t processes) : _process(process), _processes(processes) {}

    uint32_t _process;
    uint32_t _processes;
    // The words of sends not yet taken stay here until waitSends.
    std::list<std::vector<uint32_t>> _outgoing;
    std::vector<MPI_Request> _requests;
};
