#pragma once
// A picture's list icon as plain pixels, made by the image module and shown by a front end.
#include <cstdint>
#include <vector>

namespace corvane {

inline constexpr int THUMB_WIDTH = 144;  // list icon size, one-pixel border included
inline constexpr int THUMB_HEIGHT = 144;

// width x height pixels, 4 bytes each (R, G, B, A), row by row.
struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace corvane
