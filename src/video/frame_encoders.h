#pragma once
// The raw form of a frame on its way to the video encoder. (The preview and
// frame files take JPEG: JpegFrameEncoder.)
#include "animations/composition.h"
#include "image/frame.h"

namespace corvane {

// Raw yuv420p, as the encoder reads it with "-f rawvideo -pix_fmt yuv420p".
class Yuv420FrameEncoder final : public FrameEncoder {
public:
    Result<EncodedFrame> encode(const Frame& frame) override;
};

}  // namespace corvane
