/*
 * Implements a byte-bounded frame queue for one producer and one player, guarded by a single
 * mutex, plus the two sink callbacks that copy encoded frames into it. push blocks on spaceFreed_
 * until there is room, while pop never blocks and wakes the producer after each removal. close
 * empties the queue and releases a waiting push. The sinks check the shared PreviewState first and
 * accept but drop everything unless the preview is Running.
 */
#include "video/preview_queue.h"

#include <new>
#include <utility>

namespace corvane {

PreviewQueue::PreviewQueue(std::size_t capacityBytes) : capacity_(capacityBytes) {}

// Example: a 100000-byte JPEG costs sizeof(PreviewFrame) plus 100000, and a repeat entry costs
// sizeof(PreviewFrame) alone.
std::size_t PreviewQueue::cost_of(const PreviewFrame& frame) {
    // The entry itself counts, so that endless repeat entries are bounded too.
    return sizeof(PreviewFrame) + frame.jpeg.size();
}

void PreviewQueue::open() {
    std::lock_guard lock(mutex_);
    frames_.clear();
    bytes_ = 0;
    open_ = true;
}

void PreviewQueue::close() {
    // Frames are swapped out under the lock and freed only when dropped goes out of scope, after
    // the lock is released.
    std::deque<PreviewFrame> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(frames_);
        bytes_ = 0;
        open_ = false;
    }
    spaceFreed_.notify_all();
}

bool PreviewQueue::push(PreviewFrame frame) {
    const std::size_t cost = cost_of(frame);
    std::unique_lock lock(mutex_);
    // The empty case lets a frame larger than capacity_ in rather than blocking forever; a closed
    // queue also ends the wait.
    spaceFreed_.wait(lock, [&] { return !open_ || frames_.empty() || bytes_ + cost <= capacity_; });
    if (!open_) return false;
    frames_.push_back(std::move(frame));
    bytes_ += cost;
    return true;
}

std::optional<PreviewFrame> PreviewQueue::pop() {
    std::optional<PreviewFrame> frame;
    {
        std::lock_guard lock(mutex_);
        if (frames_.empty()) return std::nullopt;
        frame = std::move(frames_.front());
        frames_.pop_front();
        // Matches what push added, since cost_of depends only on the frame's contents, which are
        // unchanged.
        bytes_ -= cost_of(*frame);
    }
    // Notified after the lock is released, so the woken producer does not immediately block on the
    // mutex.
    spaceFreed_.notify_one();
    return frame;
}

std::size_t PreviewQueue::frame_count() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
}

std::size_t PreviewQueue::bytes_held() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

namespace {

PreviewSinkContext* running_context(void* handle) {
    auto* context = static_cast<PreviewSinkContext*>(handle);
    // A null handle, an unset queue or state, or any state but Running yields null, which both
    // sinks treat as success with nothing queued.
    if (!context || !context->queue || !context->previewState) return nullptr;
    if (context->previewState->load() != PreviewState::Running) return nullptr;
    return context;
}

// Queues a copy of the frame; false when there was no memory for it.
bool queue_copy(PreviewSinkContext& context, const unsigned char* data, std::size_t size) {
    PreviewFrame frame;
    try {
        // Only allocation failure is caught; the frame is then counted in framesSkipped and
        // nothing is pushed.
        frame.jpeg.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        ++context.framesSkipped;
        return false;
    }
    context.queue->push(std::move(frame));
    return true;
}

}  // namespace

bool preview_sink_new(void* handle, const EncodedFrame& frame) {
    PreviewSinkContext* context = running_context(handle);
    if (!context) return true;
    queue_copy(*context, frame.data(), frame.size());
    // Cleared even when the copy failed, so the next still frame tries again to queue a full copy.
    context->repeatStored = false;
    return true;
}

bool preview_sink_repeat(void* handle, const EncodedFrame& frame) {
    PreviewSinkContext* context = running_context(handle);
    if (!context) return true;
    // Only the first still of a run carries the JPEG; later ones push an empty frame. If that full
    // copy failed, repeatStored stays false and the next still retries the copy.
    if (context->repeatStored)
        context->queue->push(PreviewFrame{});
    else
        context->repeatStored = queue_copy(*context, frame.data(), frame.size());
    return true;
}

}  // namespace corvane
