#include "model/durations.h"

#include <cstdio>

namespace corvane {
namespace {

struct Clock {
    int hours;
    int minutes;
    int seconds;
    int milliseconds;
};

// Lengths are single precision throughout the program; the fraction is taken
// from that value so that 2086 frames / 25 shows as 83.440 s, not 83.439 s.
Clock clock_of(float length) {
    int whole = static_cast<int>(length);
    int millis = static_cast<int>(static_cast<double>(length - static_cast<float>(whole)) * 1000.0);
    return {whole / 3600, whole / 60 - (whole / 3600) * 60, whole % 60, millis};
}

}  // namespace

std::string format_duration(float seconds) {
    Clock c = clock_of(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hours, c.minutes, c.seconds);
    return text;
}

std::string format_duration_ms(float seconds) {
    Clock c = clock_of(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", c.hours, c.minutes, c.seconds,
                  c.milliseconds);
    return text;
}

}  // namespace corvane
