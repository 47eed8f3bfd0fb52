#pragma once
// The forms a frame takes on its way out: raw yuv420p pictures for the video
// encoder's input, compact JPEG images for the preview and for frame files.
// Each encoder belongs to one stream and runs on its producer's thread.
#include "animations/composition.h"
#include "image/frame.h"

namespace corvane {

// Raw yuv420p, as the encoder reads it with "-f rawvideo -pix_fmt yuv420p".
class Yuv420FrameEncoder final : public FrameEncoder {
public:
    Result<EncodedFrame> encode(MagickWand* frame) override;
    Result<EncodedFrame> encode(const Frame& frame);

private:
    Yuv420Converter converter_;
};

// Baseline JPEG, 4:2:0, quality FRAME_JPEG_QUALITY.
class TurboJpegFrameEncoder final : public FrameEncoder {
public:
    Result<EncodedFrame> encode(MagickWand* frame) override;
    Result<EncodedFrame> encode(const Frame& frame);
};

}  // namespace corvane
