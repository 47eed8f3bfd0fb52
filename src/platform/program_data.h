#pragma once
// The program's own installed data: its translation catalogues.
#include <string>

namespace corvane {

// <exe_dir>/../share when the program is installed there (the engine's
// catalogue is there), else the build tree's share folder, where the build
// puts the catalogues, so that a program run from the build tree finds them.
std::string program_share_dir();

}  // namespace corvane
