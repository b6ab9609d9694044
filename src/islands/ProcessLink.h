#pragma once
// The processes that share one run of islands, as the ring sees them: every
// process runs the same rounds and calls the collective operations below in
// the same order. Process 0 leads: it prints and writes the run's files.
#include <cstdint>
#include <string>
#include <vector>

class ProcessLink {
public:
    virtual ~ProcessLink() = default;

    virtual uint32_t process() const = 0;
    virtual uint32_t processes() const = 0;
    bool leads() const { return process() == 0; }

    // Collective: true on every process when any process passes true.
    virtual bool anyOf(bool mine) = 0;
    // Collective: every process's words, concatenated in process order.
    virtual std::vector<uint32_t> gather(const std::vector<uint32_t>& mine) = 0;

    // Queues the words for `to` without waiting for it to take them;
    // waitSends returns when every queued message was taken. Messages from one
    // process with one tag arrive in the order sent.
    virtual void send(uint32_t to, int tag, std::vector<uint32_t> words) = 0;
    virtual std::vector<uint32_t> receive(uint32_t from, int tag) = 0;
    virtual void waitSends() = 0;
};

// Text as words for a link, four bytes a word, its length first.
std::vector<uint32_t> wordsOfText(const std::string& text);
// False when the words are not what wordsOfText makes.
bool textOfWords(const std::vector<uint32_t>& words, std::string& text);
