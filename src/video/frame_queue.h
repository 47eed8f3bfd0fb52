#pragma once
// Frames on their way from the frame stream to the encoder. The producer's
// sinks append; a writer thread of the queue's own hands them to `write`, so
// that the next transition is drawn while the encoder still takes the
// previous picture's still frames. The queue is bounded in bytes and in
// frames: the producer waits while it is full, whatever the album's length,
// and never runs more than a moment ahead of the video. Frames are queued
// as the producer's own buffers, shared, never copied; a still frame
// repeating the previous one costs nothing more.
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
    // A frame's bytes, shared with the producer, which must not change them.
    using Buffer = std::shared_ptr<const std::vector<std::uint8_t>>;

    explicit FrameQueue(Writer write, std::size_t capacityBytes = FRAME_QUEUE_DEFAULT_BYTES,
                        std::size_t capacityFrames = FRAME_QUEUE_DEFAULT_FRAMES);
    // Finishes writing what is queued.
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Producer: queues the frame, waiting while the queue is full (a frame
    // larger than the byte capacity still goes into an empty queue). False
    // once a write has failed: the consumer is gone.
    bool push(Buffer frame);
    // Producer: queues the frame again; when it is the buffer of the previous
    // push, it adds nothing to the bytes held.
    bool push_repeat(Buffer frame);

    // Producer: waits until every queued frame is written; true when all of
    // them were. No frame may be pushed afterwards.
    bool finish();

    // Bytes of the distinct buffers queued or being written.
    std::size_t bytes_held() const;

private:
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
    // The producer's last buffer.
    Buffer last_;
    std::thread writer_;
};

}  // namespace corvane
