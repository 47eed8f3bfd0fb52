#pragma once
// Frames on their way from the frame stream to the encoder. The producer's
// sinks append; a writer thread of the queue's own hands them to `write`, so
// that the next transition is drawn while the encoder still takes the
// previous picture's still frames. The queue is bounded in bytes and in
// frames: the producer waits while it is full, whatever the album's length,
// and never runs more than a moment ahead of the video. A still frame
// repeating the previous data shares that frame's buffer.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace corvane {

// Bytes of frames the queue holds before the producer waits: a few raw
// 1080p frames, enough to ride out a transition's slowest frames.
inline constexpr std::size_t FRAME_QUEUE_DEFAULT_BYTES = 48u << 20;
// Frames queued at most: one second of video, so that a stop takes effect soon.
inline constexpr std::size_t FRAME_QUEUE_DEFAULT_FRAMES = 25;

class FrameQueue {
public:
    // Writes one frame whole; false when the consumer is gone. Called on the
    // queue's writer thread only.
    using Writer = std::function<bool(std::span<const std::uint8_t> frame)>;

    explicit FrameQueue(Writer write, std::size_t capacityBytes = FRAME_QUEUE_DEFAULT_BYTES,
                        std::size_t capacityFrames = FRAME_QUEUE_DEFAULT_FRAMES);
    // Finishes writing what is queued.
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Producer: queues a copy of the frame, waiting while the queue is full
    // (a frame larger than the byte capacity still goes into an empty queue).
    // False once a write has failed: the consumer is gone.
    bool push(std::span<const std::uint8_t> frame);
    // Producer: queues the frame again. When it is the data of the previous
    // push (the same bytes at the same address), the buffer is shared.
    bool push_repeat(std::span<const std::uint8_t> frame);

    // Producer: waits until every queued frame is written; true when all of
    // them were. No frame may be pushed afterwards.
    bool finish();

    // Bytes of the distinct buffers queued or being written.
    std::size_t bytes_held() const;

private:
    using Buffer = std::shared_ptr<const std::vector<std::uint8_t>>;
    struct Entry {
        Buffer buffer;
        std::size_t cost = 0;  // 0 for a repeat of the entry before it
    };

    bool enqueue(Entry entry);
    void write_loop();

    Writer write_;
    const std::size_t capacity_;
    const std::size_t capacityFrames_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> entries_;
    std::size_t bytes_ = 0;
    bool closing_ = false;
    bool failed_ = false;
    bool finished_ = false;
    // The producer's last buffer and where its bytes came from.
    Buffer last_;
    const std::uint8_t* lastSource_ = nullptr;
    std::thread writer_;
};

}  // namespace corvane
