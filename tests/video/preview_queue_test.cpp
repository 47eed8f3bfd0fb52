/*
 * Tests PreviewQueue and the two sink functions that feed it from an encoded-frame stream. The
 * sinks take a PreviewSinkContext holding the queue and the preview state; they queue only while
 * the state is Running, and the context's repeat marker decides whether a repeat frame is queued
 * whole or as a small repeat entry. The queue tests run a producer thread against a consumer
 * polling pop to show that push blocks while the queue is full, that order is kept, and that close
 * wakes a blocked push and drops every frame until open is called.
 */
#include "video/preview_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace corvane {
namespace {

PreviewFrame frame_of(std::size_t size, std::uint8_t fill) {
    return PreviewFrame{std::vector<std::uint8_t>(size, fill)};
}

// What the player would see: the byte of a full frame, or '=' for a repeat entry.
std::string drain(PreviewQueue& queue) {
    std::string seen;
    while (auto frame = queue.pop()) seen += frame->is_repeat() ? '=' : static_cast<char>(frame->jpeg[0]);
    return seen;
}

struct PreviewSinks : ::testing::Test {
    PreviewQueue queue;
    std::atomic<PreviewState> state{PreviewState::Running};
    PreviewSinkContext context{&queue, &state};

    void write(bool repeat, char byte) {
        const EncodedFrame frame(std::vector<unsigned char>{static_cast<unsigned char>(byte), 0xD9, 0});
        // Both sinks must return true even when nothing is queued because the preview is not
        // running, as the second test checks through this same helper.
        bool ok = repeat ? preview_sink_repeat(&context, frame) : preview_sink_new(&context, frame);
        EXPECT_TRUE(ok);
    }
};

TEST_F(PreviewSinks, StillFramesAreQueuedOnceThenAsRepeatEntries) {
    // A transition frame, a picture's stills, the next picture's frame and stills.
    write(false, 'a');
    write(true, 'b');
    write(true, 'b');
    write(true, 'b');
    write(false, 'c');
    write(true, 'd');
    write(true, 'd');
    // Only the first repeat after a new frame carries its picture; the later ones become entries
    // the player shows as the previous picture again.
    EXPECT_EQ(drain(queue), "ab==cd=");
}

TEST_F(PreviewSinks, NothingIsQueuedUnlessThePreviewRuns) {
    for (PreviewState notRunning : {PreviewState::Closed, PreviewState::Finished}) {
        state = notRunning;
        write(false, 'a');
        write(true, 'b');
        EXPECT_EQ(queue.frame_count(), 0u);
    }
    // The repeat marker of a new run starts clear.
    state = PreviewState::Running;
    context.repeatStored = true;
    // Clearing the marker makes the next repeat queue a full frame, seen as 'e', instead of a
    // repeat entry.
    context.clear_repeat_marker();
    write(true, 'e');
    EXPECT_EQ(drain(queue), "e");
}

TEST(PreviewQueue, ProducerWaitsWhileFullAndMemoryStaysBounded) {
    const std::size_t frameSize = 1000;
    // Sized so that exactly four 1000-byte frames fit when each is charged its bytes plus
    // sizeof(PreviewFrame); the fifth push has to wait.
    const std::size_t capacity = 4 * (frameSize + sizeof(PreviewFrame));
    PreviewQueue queue(capacity);
    const int frames = 40;
    std::atomic<int> pushed{0};
    std::thread producer([&] {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(queue.push(frame_of(frameSize, static_cast<std::uint8_t>(i))));
            ++pushed;
        }
    });
    // The producer stops after four frames until the player takes one.
    while (pushed < 4) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pushed.load(), 4);

    std::vector<int> order;
    while (static_cast<int>(order.size()) < frames) {
        EXPECT_LE(queue.bytes_held(), capacity);
        // pop returns nothing on an empty queue instead of waiting, hence the yield.
        if (auto frame = queue.pop()) order.push_back(frame->jpeg[0]);
        else std::this_thread::yield();
    }
    producer.join();
    for (int i = 0; i < frames; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(queue.bytes_held(), 0u);
}

TEST(PreviewQueue, ClosingWakesAWaitingProducerAndDropsEverything) {
    PreviewQueue queue(100);
    // A frame larger than the whole capacity is still taken into an empty queue, so the next push
    // is the one that blocks.
    ASSERT_TRUE(queue.push(frame_of(500, 1)));  // larger than the capacity, into an empty queue
    std::atomic<bool> result{true};
    std::thread producer([&] { result = queue.push(frame_of(10, 2)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.close();
    producer.join();
    EXPECT_FALSE(result.load());
    EXPECT_EQ(queue.frame_count(), 0u);
    EXPECT_FALSE(queue.push(frame_of(10, 3)));

    queue.open();
    EXPECT_TRUE(queue.push(frame_of(10, 4)));
    EXPECT_EQ(queue.frame_count(), 1u);
}

}  // namespace
}  // namespace corvane
