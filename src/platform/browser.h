#pragma once
// Opening addresses and files with the desktop's associated program.
#include <string>

namespace corvane {

// Opens a web address or a file with xdg-open, without waiting for it and
// without a shell. False when xdg-open cannot be started.
bool open_in_browser(const std::string& address);

}  // namespace corvane
