#include "main/StateJournal.h"

void StateJournal::Record(const std::string& line) {
    if (!IsRecorded(line)) _recorded.push_back(line);
}

bool StateJournal::IsRecorded(const std::string& line) const {
    for (const std::string& known : _recorded)
        if (known == line) return true;
    return false;
}
