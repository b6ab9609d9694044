/*
 * Turns objectives into option words and back through one list indexed by the enum's value, so its
 * order must follow the enum.
 */
#include "settings/ObjectiveID.h"

#include <cstring>

namespace {

const char* const kNames[] = {"ged", "ec", "s3"};

}  // namespace

const char* objectiveName(ObjectiveID objective) { return kNames[objective]; }

bool objectiveFromName(const char* name, ObjectiveID& objective) {
    for (uint32_t k = 0; k < sizeof kNames / sizeof kNames[0]; ++k) {
        if (strcmp(name, kNames[k]) == 0) {
            objective = ObjectiveID(k);
            return true;
        }
    }
    return false;
}
