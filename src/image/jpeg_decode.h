#pragma once
// Fast JPEG decoding straight into a frame, at a reduced DCT scale where the
// picture is larger than needed. Only plain RGB or greyscale JPEGs that the
// decoder reads without complaint are taken; everything else is refused so
// that the caller can use the image library instead.
#include <cstdint>
#include <span>

#include "image/frame.h"
#include "support/result.h"

namespace corvane {

// Decodes `bytes` into an opaque frame at the smallest of the scales 1, 1/2,
// 1/4 and 1/8 whose result is still at least cover_width x cover_height (full
// size when even that is smaller). Refuses CMYK and YCCK pictures, and any
// file the decoder reports damaged or cannot read.
Result<DecodedPicture> jpeg_decode_covering(std::span<const std::uint8_t> bytes, int cover_width, int cover_height);

}  // namespace corvane
