#include "video/frame_encoders.h"

#include <mutex>
#include <vector>

namespace corvane {

// Buffers given back by the last holder of their frame, kept for the next
// frames; beyond a few they are freed.
class Yuv420FrameEncoder::SpareBuffers {
public:
    static constexpr std::size_t KEPT = 8;

    std::unique_ptr<std::vector<unsigned char>> take() {
        std::lock_guard lock(mutex_);
        if (spares_.empty()) return std::make_unique<std::vector<unsigned char>>();
        std::unique_ptr<std::vector<unsigned char>> buffer = std::move(spares_.back());
        spares_.pop_back();
        return buffer;
    }

    void give_back(std::vector<unsigned char>* buffer) {
        std::unique_ptr<std::vector<unsigned char>> owned(buffer);
        std::lock_guard lock(mutex_);
        if (spares_.size() < KEPT) spares_.push_back(std::move(owned));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::vector<unsigned char>>> spares_;
};

Yuv420FrameEncoder::Yuv420FrameEncoder() : spares_(std::make_shared<SpareBuffers>()) {}

Result<EncodedFrame> Yuv420FrameEncoder::encode(const Frame& frame) {
    // A spare buffer keeps its size: converting a frame of the same size into it clears nothing.
    std::unique_ptr<std::vector<unsigned char>> bytes = spares_->take();
    if (Status converted = yuv420p_convert(frame, *bytes); !converted) return converted.error();
    std::shared_ptr<const std::vector<unsigned char>> shared(
        bytes.release(), [spares = spares_](std::vector<unsigned char>* buffer) { spares->give_back(buffer); });
    return EncodedFrame(std::move(shared));
}

}  // namespace corvane
