#include "video/frame_encoders.h"

#include <utility>

namespace corvane {

Result<EncodedFrame> Yuv420FrameEncoder::encode(MagickWand* frame) {
    Result<Frame> pixels = frame_from_wand(frame);
    if (!pixels) return pixels.error();
    return encode(*pixels);
}

Result<EncodedFrame> Yuv420FrameEncoder::encode(const Frame& frame) {
    EncodedFrame encoded;
    if (Status converted = converter_.convert(frame, encoded.bytes); !converted) return converted.error();
    return encoded;
}

Result<EncodedFrame> TurboJpegFrameEncoder::encode(MagickWand* frame) {
    Result<Frame> pixels = frame_from_wand(frame);
    if (!pixels) return pixels.error();
    return encode(*pixels);
}

Result<EncodedFrame> TurboJpegFrameEncoder::encode(const Frame& frame) {
    Result<std::vector<std::uint8_t>> jpeg = frame_encode_jpeg(frame);
    if (!jpeg) return jpeg.error();
    return EncodedFrame{std::move(jpeg).value()};
}

}  // namespace corvane
