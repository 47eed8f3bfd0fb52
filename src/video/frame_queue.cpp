/*
 * A bounded queue runs between a frame producer and a writer thread that the constructor starts.
 * push and push_repeat block while the queue is full by frame count or byte cost, and write_loop
 * passes entries to the Writer in order, outside the lock. A failed write drops everything queued
 * and makes every later push return false. finish waits until the queued frames are written and
 * reports whether every write succeeded.
 */
#include "video/frame_queue.h"

#include <cassert>
#include <utility>

namespace corvane {

FrameQueue::FrameQueue(Writer write, std::size_t capacityBytes, std::size_t capacityFrames)
    : write_(std::move(write)),
      capacity_(capacityBytes),
      capacityFrames_(capacityFrames),
      writer_(&FrameQueue::write_loop, this) {}

// Whoever needed to know whether the last frames were written called finish() before.
FrameQueue::~FrameQueue() { (void)finish(); }

bool FrameQueue::push(Buffer frame) {
    assert(frame && "a frame has bytes");
    last_ = frame;
    const std::size_t size = frame->size();
    return enqueue({std::move(frame), size});
}

bool FrameQueue::push_repeat(Buffer frame) {
    // A repeat of the very buffer pushed last costs zero bytes, so it only waits for frame-count
    // room.
    if (last_ && frame == last_) return enqueue({std::move(frame), 0});
    return push(std::move(frame));
}

bool FrameQueue::enqueue(Entry entry) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        // An empty queue always takes the next frame, even one larger than the byte capacity, so a
        // large frame cannot wait forever.
        return failed_ || (entries_.size() < capacityFrames_ && (bytes_ == 0 || bytes_ + entry.cost <= capacity_));
    });
    if (failed_ || closing_) return false;
    bytes_ += entry.cost;
    entries_.push_back(std::move(entry));
    changed_.notify_all();
    return true;
}

bool FrameQueue::finish() {
    {
        std::unique_lock lock(mutex_);
        if (!finished_) {
            closing_ = true;
            changed_.notify_all();
        }
    }
    if (writer_.joinable()) writer_.join();
    std::lock_guard lock(mutex_);
    finished_ = true;
    last_.reset();
    return !failed_;
}

std::size_t FrameQueue::bytes_held() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

void FrameQueue::write_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || !entries_.empty(); });
        if (entries_.empty()) return;  // closing, and everything written
        Entry entry = std::move(entries_.front());
        entries_.pop_front();
        lock.unlock();
        const bool written = write_(*entry.buffer);
        lock.lock();
        bytes_ -= entry.cost;
        if (!written) {
            failed_ = true;
            bytes_ = 0;
            entries_.clear();
            changed_.notify_all();
            return;
        }
        changed_.notify_all();
    }
}

}  // namespace corvane
