#pragma once
// PNG decoding straight into a frame, one row of the file at a time, reduced
// by averaging whole blocks of pixels where the picture is larger than
// needed. A picture many times the size of the video is never held at full
// size, neither here nor in the image library's pixel cache.
#include <cstdint>
#include <span>

#include "image/frame.h"
#include "support/result.h"

namespace corvane {

// Decodes `bytes` into an opaque frame reduced by the largest whole factor
// whose result still covers cover_width x cover_height (full size when even
// that is smaller): each pixel of the frame is the mean of a square block of
// the picture (smaller at the right and bottom edges), its transparency
// flattened onto `background` first. Interlaced, palette, greyscale and
// 16-bit files are all read; memory is the frame, 12 bytes for each of its
// pixels and one row of the file. Fails with kind Format, libpng's reason in
// the message, when the file is damaged or cut short.
Result<DecodedPicture> png_decode_covering(std::span<const std::uint8_t> bytes, int cover_width, int cover_height,
                                           Rgba background);

}  // namespace corvane
