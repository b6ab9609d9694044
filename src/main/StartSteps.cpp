/*
 * Keeps the steps with their durations, all read from the run clock in the options. A Timed takes
 * the time when built and passes it to Record when destroyed, so a step ends with its scope, early
 * returns included. ReportOutOfTime lists the steps in the order they ended.
 */
#include "main/StartSteps.h"

#include <cstdio>
#include <utility>


void StartSteps::Record(const std::string& name, double startedAt) {
    const double seconds = _options.runClock.elapsed() - startedAt;
    _steps.push_back({name, seconds});
    // Without round lines or bars a long step would look like a hang.
    if (_options.quiet) {
        printf("ProgramState: %s took %.1f s\n", name.c_str(), seconds);
        fflush(stdout);
    }
}

// `steps` must outlive this object, whose destructor writes to it.
StartSteps::Timed::Timed(StartSteps& steps, std::string name)
    : _steps(steps), _name(std::move(name)), _startedAt(steps._options.runClock.elapsed()) {}

void StartSteps::ReportOutOfTime() const {
    printf("Error: The time limit of %u s ran out after %.1f s, before the search ran a round: nothing searched "
           "and nothing saved, earlier files left as they were. The steps took:\n",
           _options.maxSecs, _options.runClock.elapsed());
    for (const Step& step : _steps) printf("  %s: %.1f s\n", step.name.c_str(), step.seconds);
    puts("Give a longer --maxsecs.");
}
