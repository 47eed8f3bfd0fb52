// The preview lays the logo itself; the video leaves it to the encoder's
// overlay filter. Both must put it in the same corner for every stored
// position, including the ones no list entry stands for.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "image/logo.h"
#include "video/encoder_args.h"

namespace corvane {
namespace {

constexpr int WIDTH = 640, HEIGHT = 480, LOGO_W = 50, LOGO_H = 100;

// One coordinate of the overlay filter, evaluated for the sizes above.
int overlay_coordinate(const std::string& expression) {
    if (expression == "0") return 0;
    if (expression == "main_w-overlay_w-0") return WIDTH - LOGO_W;
    if (expression == "main_h-overlay_h-0") return HEIGHT - LOGO_H;
    ADD_FAILURE() << "unexpected overlay coordinate " << expression;
    return -1;
}

// Where the encoder's filter puts the logo.
LogoPosition encoder_position(int location) {
    const std::string filter = logo_filter("logo.png", location);
    const std::string key = "overlay=";
    const std::size_t start = filter.find(key) + key.size();
    const std::size_t colon = filter.find(':', start);
    const std::size_t end = filter.find(' ', colon);
    return {overlay_coordinate(filter.substr(start, colon - start)),
            overlay_coordinate(filter.substr(colon + 1, end - colon - 1))};
}

TEST(LogoCorner, PreviewAndVideoAgreeForEveryPosition) {
    struct Case {
        int location;
        LogoPosition expected;
    };
    const LogoPosition topRight{WIDTH - LOGO_W, 0};
    const Case cases[] = {
        {0, {0, 0}},
        {1, {0, HEIGHT - LOGO_H}},
        {2, topRight},
        {3, {WIDTH - LOGO_W, HEIGHT - LOGO_H}},
        // Outside the list: the default corner, as a project file with such a value reads.
        {4, topRight}, {7, topRight}, {-1, topRight}, {INT_MAX, topRight}, {INT_MIN, topRight},
    };
    for (const Case& c : cases) {
        const LogoPosition preview = logo_location(c.location, WIDTH, HEIGHT, LOGO_W, LOGO_H);
        const LogoPosition video = encoder_position(c.location);
        EXPECT_EQ(preview.x, c.expected.x) << c.location;
        EXPECT_EQ(preview.y, c.expected.y) << c.location;
        EXPECT_EQ(video.x, preview.x) << c.location;
        EXPECT_EQ(video.y, preview.y) << c.location;
    }
}

}  // namespace
}  // namespace corvane
