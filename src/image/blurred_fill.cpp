#include "image/blurred_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/frame_scale.h"

namespace corvane {
namespace {

// The blur is made on a copy this many times smaller each way, then enlarged:
// a small radius there is a wide one on the frame, at a fraction of the cost.
constexpr int REDUCTION = 16;
// Three box passes of this radius (in reduced pixels) come close to a Gaussian.
constexpr int BOX_RADIUS = 2;
constexpr int BOX_PASSES = 3;
// What the backdrop keeps of the picture's brightness, in 1/256 steps.
constexpr int DARKENING = 205;

// One box pass along rows (`along_rows`) or columns, the edges repeated.
void box_pass(Frame& frame, bool along_rows) {
    const int length = along_rows ? frame.width() : frame.height();
    const int lines = along_rows ? frame.height() : frame.width();
    const int window = 2 * BOX_RADIUS + 1;
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(length) * 4);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> std::uint8_t* {
            return along_rows ? frame.row(line) + static_cast<std::ptrdiff_t>(i) * 4
                              : frame.row(i) + static_cast<std::ptrdiff_t>(line) * 4;
        };
        for (int i = 0; i < length; ++i) std::copy_n(at(i), 4, copy.data() + static_cast<std::ptrdiff_t>(i) * 4);
        for (int i = 0; i < length; ++i) {
            int sum[4] = {};
            for (int k = -BOX_RADIUS; k <= BOX_RADIUS; ++k) {
                const std::uint8_t* p = copy.data() + static_cast<std::ptrdiff_t>(std::clamp(i + k, 0, length - 1)) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            std::uint8_t* out = at(i);
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + window / 2) / window);
        }
    }
}

void darken(Frame& frame) {
    for (int y = 0; y < frame.height(); ++y) {
        std::uint8_t* p = frame.row(y);
        for (int x = 0; x < frame.width(); ++x, p += 4) {
            // B, G, R scaled; alpha (p[3]) stays.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * DARKENING + 128) >> 8);
        }
    }
}

}  // namespace

Result<Frame> blurred_backdrop(const Frame& picture, int width, int height) {
    if (picture.empty() || width <= 0 || height <= 0) return Error{ErrorKind::Failed, translated("无法模糊空的图像")};
    const int small_width = std::max(1, (width + REDUCTION / 2) / REDUCTION);
    const int small_height = std::max(1, (height + REDUCTION / 2) / REDUCTION);
    // The picture scaled to cover the small frame, its middle part taken.
    const double cover = std::max(static_cast<double>(small_width) / picture.width(),
                                  static_cast<double>(small_height) / picture.height());
    const int covered_width = std::max(small_width, static_cast<int>(std::ceil(picture.width() * cover)));
    const int covered_height = std::max(small_height, static_cast<int>(std::ceil(picture.height() * cover)));
    PictureScaler scaler(picture);
    Result<Frame> covered = scaler.resize(covered_width, covered_height);
    if (!covered) return covered.error();
    Frame small = frame_crop(*covered, {(covered_width - small_width) / 2, (covered_height - small_height) / 2,
                                        small_width, small_height});
    for (int pass = 0; pass < BOX_PASSES; ++pass) {
        box_pass(small, true);
        box_pass(small, false);
    }
    darken(small);
    return frame_resize(small, width, height);
}

}  // namespace corvane
