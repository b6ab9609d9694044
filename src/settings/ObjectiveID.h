#pragma once
#include <cstdint>

// What a run minimises. GED is the weighted final score of the configuration
// keys; EC and S3 are the measures of the same names turned into costs.
enum ObjectiveID : uint32_t {
    OBJECTIVE_GED = 0,
    OBJECTIVE_EC = 1,
    OBJECTIVE_S3 = 2,
};

// The option's word for the objective, and back; false for an unknown word.
const char* objectiveName(ObjectiveID objective);
bool objectiveFromName(const char* name, ObjectiveID& objective);
