/*
 * Returns the version text that the build defines as TOLVAR_VERSION.
 */
#include "main/Version.h"

const char* tolvarVersion() { return TOLVAR_VERSION; }
