#pragma once
// Opening addresses and files with the desktop's associated program.
#include <chrono>
#include <string>

#include "support/result.h"

namespace corvane {

// Opens a web address or a file with xdg-open, without waiting for it and
// without a shell. Fails when xdg-open cannot be started.
Status open_in_browser(const std::string& address);

// Opens as open_in_browser does, then gives xdg-open up to `grace` to say
// that nothing on this desktop opens the address. False when it could not
// start or ended unsuccessfully within that time; true when it succeeded or
// still runs (the program it started may run in its place).
bool open_and_confirm(const std::string& address, std::chrono::milliseconds grace);

}  // namespace corvane
