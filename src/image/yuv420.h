#pragma once
// BGRA frames to yuv420p (BT.601, limited range), in integer arithmetic with
// SIMD where the machine has it: every frame of a video job passes here, so
// it must cost a small part of what the encoder spends on the frame.
#include <cstdint>

#include "image/frame.h"

namespace corvane {

// Writes the planes Y (width x height), then U and V ((width + 1) / 2 x
// (height + 1) / 2 each), one after the other into `out`, which must hold
// yuv420p_size(width, height) bytes. Each chroma sample is the mean of its
// 2 x 2 pixels (the last column or row repeated at an odd size). Alpha is
// ignored: the frames are opaque.
void frame_to_yuv420p(const Frame& frame, std::uint8_t* out);

}  // namespace corvane
