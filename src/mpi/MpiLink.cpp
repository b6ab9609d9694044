/*
 * Carries lists of 32-bit words between the processes of one mpirun job. join decides whether
 * there is a job at all and starts MPI; the object it returns stands for that started state, and
 * its destructor ends it. anyOf and gather are collective, so all processes must call them in the
 * same order, while send and receive work between two processes. Sent words stay owned here until
 * waitSends.
 */
#include "mpi/MpiLink.h"

#include <cstdio>
#include <cstdlib>

// What OpenMPI's mpirun tells the processes it starts.
static unsigned launchedProcesses() {
    // An unset variable and one that does not start with a number both give 0, which join treats
    // as a single process.
    const char* size = getenv("OMPI_COMM_WORLD_SIZE");
    return size ? unsigned(strtoul(size, nullptr, 10)) : 0;
}

std::unique_ptr<MpiLink> MpiLink::join(int& argc, char**& argv, bool& failed) {
    failed = false;
    if (launchedProcesses() < 2) return nullptr;
    int provided = 0;
    // Funneled means that only the thread making this call may use MPI afterwards, though other
    // threads may run.
    if (MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided) != MPI_SUCCESS) {
        puts("Error: MPI could not be started");
        failed = true;
        return nullptr;
    }
    int process = 0, processes = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &process);
    MPI_Comm_size(MPI_COMM_WORLD, &processes);
    return std::unique_ptr<MpiLink>(new MpiLink(uint32_t(process), uint32_t(processes)));
}

MpiLink::~MpiLink() {
    // Pending sends still read from _outgoing, so they must complete before MPI ends and the
    // buffers go.
    waitSends();
    MPI_Finalize();
}

bool MpiLink::anyOf(bool mine) {
    int local = mine ? 1 : 0, any = 0;
    // The maximum of the 0 and 1 flags is 1 as soon as one process says true, and every process
    // gets that answer.
    MPI_Allreduce(&local, &any, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
    return any != 0;
}

std::vector<uint32_t> MpiLink::gather(const std::vector<uint32_t>& mine) {
    int count = int(mine.size());
    std::vector<int> counts(_processes), offsets(_processes);
    // Lengths may differ between processes, so they are exchanged first. Lengths 2, 0 and 3 give
    // offsets 0, 2, 2 and a total of 5, with the words in process order.
    MPI_Allgather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, MPI_COMM_WORLD);
    int total = 0;
    for (uint32_t p = 0; p < _processes; ++p) {
        offsets[p] = total;
        total += counts[p];
    }
    std::vector<uint32_t> all(size_t(total) + 1);  // never empty: data() must point somewhere
    MPI_Allgatherv(mine.data(), count, MPI_UINT32_T, all.data(), counts.data(), offsets.data(), MPI_UINT32_T,
                   MPI_COMM_WORLD);
    all.pop_back();
    return all;
}

void MpiLink::send(uint32_t to, int tag, std::vector<uint32_t> words) {
    // MPI_Isend returns before the words are necessarily read, so they are moved into a list,
    // where later sends do not disturb them.
    _outgoing.push_back(std::move(words));
    const std::vector<uint32_t>& kept = _outgoing.back();
    _requests.emplace_back();
    MPI_Isend(kept.data(), int(kept.size()), MPI_UINT32_T, int(to), tag, MPI_COMM_WORLD, &_requests.back());
}

std::vector<uint32_t> MpiLink::receive(uint32_t from, int tag) {
    MPI_Status status;
    // The probe waits for the message and tells its length before any buffer exists. The receive
    // then names the same sender and tag, so it takes the message that was probed.
    MPI_Probe(int(from), tag, MPI_COMM_WORLD, &status);
    int count = 0;
    MPI_Get_count(&status, MPI_UINT32_T, &count);
    std::vector<uint32_t> words(size_t(count) + 1);
    MPI_Recv(words.data(), count, MPI_UINT32_T, int(from), tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    words.pop_back();
    return words;
}

void MpiLink::waitSends() {
    // The buffers may be dropped only once every request has completed, hence the clearing after
    // the wait.
    if (!_requests.empty()) MPI_Waitall(int(_requests.size()), _requests.data(), MPI_STATUSES_IGNORE);
    _requests.clear();
    _outgoing.clear();
}
