#pragma once
// The name of a save's files when the user gave none: the local time, with
// "-2", "-3", ... appended when a run of the same second took it already.
#include <string>

namespace SaveName {

// The files a save writes beside its state file: the report and the alignment.
extern const char* const kReportSuffix;
extern const char* const kAlignmentSuffix;
// The lock file beside a named state, held by the run that writes it.
extern const char* const kLockSuffix;

// The first of "<stamp>.state", "<stamp>-2.state", ... none of whose files
// exists, reserved by creating its report exclusively, so that another
// process choosing at the same moment takes another. Empty, with the
// system's reason in `reason`, when the report cannot be created.
std::string reserve(const std::string& stamp, std::string& reason);

}  // namespace SaveName
