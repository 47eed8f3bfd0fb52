#pragma once
// The raw form of a frame on its way to the video encoder. (The preview and
// frame files take JPEG: JpegFrameEncoder.)
#include "animations/composition.h"
#include "image/frame.h"

namespace corvane {

// Raw yuv420p, as the encoder reads it with "-f rawvideo -pix_fmt yuv420p".
// Belongs to one stream and runs on its producer's thread.
class Yuv420FrameEncoder final : public FrameEncoder {
public:
    Result<EncodedFrame> encode(const Frame& frame) override;

private:
    Yuv420Converter converter_;
};

}  // namespace corvane
