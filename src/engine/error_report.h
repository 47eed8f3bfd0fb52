#pragma once
// Error reports to the maker's service, for failures the program handled by
// itself (the encoder's named pipe giving up, for one). A report never holds
// its caller up: it is sent from a thread of its own, bounded in time, and
// its answer is ignored.
#include <chrono>
#include <string>

namespace corvane {

inline constexpr std::chrono::seconds ERROR_REPORT_DEADLINE{5};

// Sends `tag` (where it failed) and `message` (what happened); returns at
// once. Nothing is sent when `base_url` is empty.
void report_error(const std::string& base_url, std::string tag, std::string message);

}  // namespace corvane
