#pragma once
// Resizing frames with the image library's Lanczos filter (3 lobes, its
// weights, pass order and 16-bit intermediate), computed here in one thread
// so that a part of a large enlargement costs only what is seen of it.
#include <vector>

#include "image/frame.h"
#include "support/result.h"

namespace corvane {

// `source` resized to width x height.
Result<Frame> frame_resize(const Frame& source, int width, int height);

// The part `window` of `source` resized to width x height: pixel (x, y) of the
// result is pixel (window.x + x, window.y + y) of the whole resized picture.
// The window is clipped to the resized picture; nothing left is an error.
Result<Frame> frame_resize_part(const Frame& source, int width, int height, const PixelRect& window);

// Resizes one picture to many sizes in turn. A size at most half the
// picture's each way is made from a copy reduced once to a half (a quarter,
// ...), so that it costs in proportion to its own size rather than the
// picture's; the copies are made when first needed. The picture must outlive
// the scaler and stay unchanged while it is used.
class PictureScaler {
public:
    explicit PictureScaler(const Frame& picture) : picture_(&picture) {}

    // The picture at width x height (each at least 1).
    Result<Frame> resize(int width, int height);

private:
    const Frame* picture_;
    std::vector<Frame> reduced_;  // reduced_[k]: the picture at 1 / 2^(k + 1) of its size
};

}  // namespace corvane
