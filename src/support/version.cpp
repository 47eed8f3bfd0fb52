/*
 * Gives the program's version as the text of CORVANE_VERSION.
 */
#include "support/version.h"

namespace corvane {

const char* program_version() { return CORVANE_VERSION; }

}  // namespace corvane
