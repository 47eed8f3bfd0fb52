#include "video/frame_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "video/frame_encoders.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

FrameQueue::Buffer frame_of(std::size_t size, char byte) {
    return std::make_shared<const std::vector<std::uint8_t>>(size, static_cast<std::uint8_t>(byte));
}

// A consumer that records the first byte of every frame and can be held back or made to fail.
struct Consumer {
    std::mutex mutex;
    std::string seen;
    std::atomic<bool> held{false};
    std::atomic<int> failAfter{-1};  // frames taken before every write fails

    FrameQueue::Writer writer() {
        return [this](std::span<const std::uint8_t> frame) {
            while (held) std::this_thread::sleep_for(1ms);
            std::lock_guard lock(mutex);
            if (failAfter >= 0 && static_cast<int>(seen.size()) >= failAfter) return false;
            seen += static_cast<char>(frame[0]);
            return true;
        };
    }
};

TEST(FrameQueue, WritesEveryFrameInOrderAndRepeatsShareTheirBuffer) {
    Consumer consumer;
    consumer.held = true;
    // Room for every frame queued here while the consumer is held: only the byte bound is under test.
    FrameQueue queue(consumer.writer(), 1000, 100);
    const auto a = frame_of(300, 'a'), b = frame_of(300, 'b');
    ASSERT_TRUE(queue.push(a));
    // The stills of `b`: one buffer, however many times it is queued.
    ASSERT_TRUE(queue.push(b));
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(queue.push_repeat(b));
    EXPECT_LE(queue.bytes_held(), 600u);
    // Another buffer handed to the repeat sink is still queued as it is.
    const auto c = frame_of(10, 'c');
    ASSERT_TRUE(queue.push_repeat(c));
    consumer.held = false;
    EXPECT_TRUE(queue.finish());
    EXPECT_EQ(consumer.seen, "a" + std::string(51, 'b') + "c");
    EXPECT_EQ(queue.bytes_held(), 0u);
}

TEST(FrameQueue, TheProducerWaitsWhileTheQueueIsFull) {
    Consumer consumer;
    consumer.held = true;
    FrameQueue queue(consumer.writer(), 1000);
    // A frame larger than the whole capacity still goes into an empty queue.
    ASSERT_TRUE(queue.push(frame_of(1500, 'x')));
    std::atomic<int> pushed{0};
    std::thread producer([&] {
        for (char byte : std::string("abcdef")) {
            if (!queue.push(frame_of(400, byte))) return;
            ++pushed;
        }
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(pushed.load(), 0);  // behind the oversized frame
    consumer.held = false;
    producer.join();
    EXPECT_TRUE(queue.finish());
    EXPECT_EQ(consumer.seen, "xabcdef");

    // Repeats cost no memory but still count as frames: the producer stays a moment ahead at most.
    Consumer slow;
    slow.held = true;
    FrameQueue few(slow.writer(), 1000, 3);
    const auto still = frame_of(10, 's');
    ASSERT_TRUE(few.push(still));
    std::atomic<int> repeated{0};
    std::thread repeater([&] {
        for (int i = 0; i < 10 && few.push_repeat(still); ++i) ++repeated;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(repeated.load(), 3);
    slow.held = false;
    repeater.join();
    EXPECT_TRUE(few.finish());
    EXPECT_EQ(slow.seen, std::string(11, 's'));
}

TEST(FrameQueue, AFailedWriteEndsTheStreamAndReleasesTheProducer) {
    Consumer consumer;
    consumer.failAfter = 2;
    FrameQueue queue(consumer.writer(), 1000);
    bool refused = false;
    for (int i = 0; i < 100 && !refused; ++i) {
        refused = !queue.push(frame_of(400, static_cast<char>('a' + i % 26)));
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(queue.finish());
    EXPECT_EQ(consumer.seen, "ab");
    EXPECT_FALSE(queue.push(frame_of(1, 'z')));
}

TEST(Yuv420FrameEncoder, UsesABufferAgainOnlyOnceEveryHolderHasLetItGo) {
    Yuv420FrameEncoder raw;
    const Frame red(64, 32, Rgba{255, 0, 0}), blue(64, 32, Rgba{0, 0, 255});
    Result<EncodedFrame> encoded = raw.encode(red);
    ASSERT_TRUE(encoded.ok());
    const std::vector<unsigned char> redBytes(encoded->data(), encoded->data() + encoded->size());
    // Held as a queue holds it: the next frame goes elsewhere and the held bytes stay.
    FrameQueue::Buffer held = encoded->buffer();
    encoded = raw.encode(blue);
    ASSERT_TRUE(encoded.ok());
    EXPECT_NE(encoded->data(), held->data());
    EXPECT_EQ(*held, redBytes);
    // Let go: the next frame is made in it.
    const unsigned char* address = held->data();
    held.reset();
    Result<EncodedFrame> again = raw.encode(red);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->data(), address);
    EXPECT_EQ(std::vector<unsigned char>(again->data(), again->data() + again->size()), redBytes);
}

}  // namespace
}  // namespace corvane
