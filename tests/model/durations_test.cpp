/*
 * Checks that format_duration and format_duration_ms turn seconds into hours, minutes, seconds
 * and, for the second, milliseconds, with the hours growing past two digits.
 */
#include "model/durations.h"

#include <gtest/gtest.h>

#include <string_view>

namespace corvane {
namespace {

TEST(Durations, TruncatedClockTexts) {
    struct Case {
        float seconds;
        std::string_view clock, clockMs;
    };
    // 12.3456 gives .345 and 3599.999 stays inside the first hour, so the fraction is cut off,
    // never rounded up.
    for (const Case& c : {
             Case{0.0f, "00:00:00", "00:00:00.000"},
             Case{59.9f, "00:00:59", "00:00:59.900"},
             Case{60.0f, "00:01:00", "00:01:00.000"},
             Case{12.3456f, "00:00:12", "00:00:12.345"},
             Case{2086 / 25.0f, "00:01:23", "00:01:23.440"},  // a frame count at 25 per second
             Case{3599.999f, "00:59:59", "00:59:59.999"},
             Case{3600.0f, "01:00:00", "01:00:00.000"},
             Case{3725.0f, "01:02:05", "01:02:05.000"},
             Case{360000.0f, "100:00:00", "100:00:00.000"},
         }) {
        // The seconds are streamed so a failing row names itself.
        EXPECT_EQ(format_duration(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(format_duration_ms(c.seconds), c.clockMs) << c.seconds;
    }
}

}  // namespace
}  // namespace corvane
