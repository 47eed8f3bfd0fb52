#pragma once
// The preview's frame queue and the two frame sinks that fill it. One
// producer (the frame stream) appends while one player takes frames out; the
// queue holds at most a fixed number of bytes, and the producer waits while
// it is full so that a long album never piles up in memory.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "animations/composition.h"

namespace corvane {

// The preview's state, which the sinks and the stream's stop test read.
enum class PreviewState {
    Closed,    // not started, or the user closed the window
    Running,
    Finished,  // every frame shown, end picture up
};

// Frames the preview may hold before its producer waits.
inline constexpr std::size_t PREVIEW_QUEUE_DEFAULT_BYTES = 256u << 20;

// One queued frame: a whole JPEG image, or nothing for "the previous frame
// stays for one more frame time".
struct PreviewFrame {
    std::vector<std::uint8_t> jpeg;
    bool is_repeat() const { return jpeg.empty(); }
};

class PreviewQueue {
public:
    explicit PreviewQueue(std::size_t capacityBytes = PREVIEW_QUEUE_DEFAULT_BYTES);
    PreviewQueue(const PreviewQueue&) = delete;
    PreviewQueue& operator=(const PreviewQueue&) = delete;

    // Empties the queue and accepts frames again (the start of a run).
    void open();
    // Empties the queue, drops every later frame and wakes a waiting producer.
    void close();

    // Producer: appends a frame, waiting while the queue is full (a frame
    // larger than the whole capacity still goes into an empty queue). False
    // when the queue is closed and the frame was dropped.
    bool push(PreviewFrame frame);

    // Player: the oldest frame, or none when the queue is empty.
    std::optional<PreviewFrame> pop();

    std::size_t frame_count() const;
    std::size_t bytes_held() const;

private:
    static std::size_t cost_of(const PreviewFrame& frame);

    mutable std::mutex mutex_;
    std::condition_variable spaceFreed_;
    std::deque<PreviewFrame> frames_;
    std::size_t bytes_ = 0;
    std::size_t capacity_;
    bool open_ = true;
};

// The sink handle of a preview run. Only the producer thread touches the
// repeat marker; `previewState` is written by the window.
struct PreviewSinkContext {
    PreviewQueue* queue = nullptr;
    const std::atomic<PreviewState>* previewState = nullptr;
    bool repeatStored = false;  // the current still picture is already queued in full
    int framesSkipped = 0;      // frames left out because memory ran out ("内存不足 @1")

    // A new run starts without a stored repeat frame.
    void clear_repeat_marker() { repeatStored = false; }
};

// Frame sinks for a PreviewSinkContext handle. Both always report success;
// they queue nothing unless the preview is running, and a frame there is no
// memory for is skipped and counted.
// New frame: queued in full; the repeat marker is cleared.
bool preview_sink_new(void* handle, const EncodedFrame& frame);
// Still frame: the first of a run is queued in full, the later ones as
// repeat entries that cost nothing.
bool preview_sink_repeat(void* handle, const EncodedFrame& frame);

}  // namespace corvane
