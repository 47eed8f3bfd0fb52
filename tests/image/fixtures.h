#pragma once
// Small pictures made in memory for the image tests, and a scratch folder.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/frame.h"
#include "image/wand.h"

namespace corvane::test {

// A wand with one width x height image of `color` ("none" is transparent).
MagickWandPtr make_picture(int width, int height, const std::string& color);

// Encodes every image of `wand` as `format`.
std::vector<std::uint8_t> encode(MagickWand* wand, const std::string& format);

// A one-colour picture encoded as `format`.
std::vector<std::uint8_t> encode_picture(const std::string& format, int width, int height, const std::string& color);

// Writes `bytes` to `name` in a folder private to this test program; returns the path.
std::string write_temp(const std::string& name, std::span<const std::uint8_t> bytes);
std::string temp_path(const std::string& name);

// The pixel at (x, y) as 0..255 red, green, blue, alpha.
std::array<int, 4> pixel_at(MagickWand* wand, int x, int y);

// An opaque picture with detail in every channel: a blue ramp, a green edge
// down the middle, a red checkerboard of `cell`-pixel squares in the top half
// and a red ramp below, so that a filter or a codec shows its character.
Frame detailed_frame(int width, int height, int cell);

// The largest difference of one channel between two frames of one size.
int max_channel_difference(const Frame& a, const Frame& b);
// The mean difference per channel.
double mean_channel_difference(const Frame& a, const Frame& b);

}  // namespace corvane::test
