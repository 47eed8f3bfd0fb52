#pragma once
// The two texts every length is shown with.
#include <string>

namespace corvane {

// "HH:MM:SS" of a non-negative length in seconds, the seconds truncated.
std::string format_duration(float seconds);

// "HH:MM:SS.mmm" of a non-negative length in seconds, the milliseconds
// truncated; 12 characters below 100 hours.
std::string format_duration_ms(float seconds);

}  // namespace corvane
