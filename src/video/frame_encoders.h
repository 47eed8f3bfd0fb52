#pragma once
// The raw form of a frame on its way to the video encoder. (The preview and
// frame files take JPEG: JpegFrameEncoder.)
#include <memory>

#include "animations/composition.h"
#include "image/frame.h"

namespace corvane {

// Raw yuv420p, as the encoder reads it with "-f rawvideo -pix_fmt yuv420p".
// A frame's buffer is used again once every holder of the frame has let it
// go, so that a stream of large frames neither allocates nor clears memory
// for each of them.
class Yuv420FrameEncoder final : public FrameEncoder {
public:
    Yuv420FrameEncoder();
    Result<EncodedFrame> encode(const Frame& frame) override;

    class SpareBuffers;

private:
    std::shared_ptr<SpareBuffers> spares_;  // shared with the buffers handed out
};

}  // namespace corvane
