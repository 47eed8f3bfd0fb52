#include "video/frame_encoders.h"

namespace corvane {

Result<EncodedFrame> Yuv420FrameEncoder::encode(const Frame& frame) {
    EncodedFrame encoded;
    if (Status converted = yuv420p_convert(frame, encoded.bytes); !converted) return converted.error();
    return encoded;
}

}  // namespace corvane
