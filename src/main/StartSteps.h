#pragma once
// The steps before the search, timed on the run's clock: under --quiet a line
// as each one ends, and their account when the time limit runs out before the
// search has run a round.
#include <string>
#include <vector>

#include "settings/RunOptions.h"

class StartSteps {
public:
    explicit StartSteps(const tolvar::RunOptions& options) : _options(options) {}

    // Records a step that began at `startedAt` (run clock seconds) and ends now.
    void Record(const std::string& name, double startedAt);
    // Times a step over its own lifetime.
    class Timed {
    public:
        Timed(StartSteps& steps, std::string name);
        ~Timed() { _steps.Record(_name, _startedAt); }
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        StartSteps& _steps;
        std::string _name;
        double _startedAt;
    };

    // Says that --maxsecs ran out before the search and where the time went.
    void ReportOutOfTime() const;

private:
    struct Step {
        std::string name;
        double seconds;
    };
    const tolvar::RunOptions& _options;
    std::vector<Step> _steps;
};
