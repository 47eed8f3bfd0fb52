/*
 * Tests AudioDevice with real decoded sound. Each test writes a short sine tone with an ffmpeg
 * command into a temporary folder, opens and plays it, then polls for the end-of-playback
 * callback. The fixture selects SDL's dummy driver but keeps a driver already set in the
 * environment. Several checks sleep longer than the tone lasts, so a missing notice means pause or
 * close really held it back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "../support/temp_folder.h"
#include "platform/audio.h"

// Played for real through SDL's dummy output (SDL_AUDIODRIVER=dummy), which
// consumes the sound at its real pace.
namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// Runs ffmpeg through the shell to write a 440 Hz tone of `seconds` length, with the path
// single-quoted for the shell. A nonzero exit counts as a test failure, but the path is still
// returned.
std::string encode_tone(const TempFolder& folder, const std::string& name, double seconds) {
    std::string path = folder / name;
    std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100 -t " +
                          std::to_string(seconds) + " '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

template <typename Predicate>
bool wait_for(Predicate done, std::chrono::milliseconds limit = 5s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class Audio : public ::testing::Test {
protected:
    // The last argument, 0, leaves an SDL_AUDIODRIVER already set by the caller in place.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 0); }
    TempFolder folder_;
};

TEST_F(Audio, PlaysToTheEndAndNotifiesOnceFromTheMixerThread) {
    std::string tone = encode_tone(folder_, "tone.mp3", 0.3);
    AudioDevice device;
    ASSERT_TRUE(device.open(tone)) << "open";
    std::atomic<int> finished{0};
    std::atomic<std::uint64_t> reported{0};
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> onOtherThread{false};
    // The callback runs on another thread, so everything it touches is atomic. It records the
    // playback number it was given and whether it ran off the test's thread.
    ASSERT_TRUE(device.play([&](std::uint64_t playback) {
        reported = playback;
        onOtherThread = std::this_thread::get_id() != caller;
        ++finished;
    }));
    EXPECT_TRUE(device.is_open());
    ASSERT_TRUE(wait_for([&] { return finished.load() > 0; }));
    // The extra 100 ms gives a second, unwanted notice time to arrive before the count is checked.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(finished.load(), 1);
    EXPECT_TRUE(onOtherThread.load());
    // The notice must carry the number of the playback that ended, which is still the device's
    // current one.
    EXPECT_EQ(reported.load(), device.current_playback());
    device.close();
    EXPECT_FALSE(device.is_open());
}

TEST_F(Audio, PauseHoldsTheEndBackAndCloseNotifiesNothing) {
    std::string tone = encode_tone(folder_, "tone.mp3", 0.4);
    AudioDevice device;
    ASSERT_TRUE(device.open(tone));
    std::atomic<int> finished{0};
    ASSERT_TRUE(device.play([&](std::uint64_t) { ++finished; }));
    device.pause();
    EXPECT_TRUE(device.is_paused());
    // 700 ms is longer than the 0.4 s tone, so without the pause the end notice would already have
    // come.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(finished.load(), 0) << "a paused file does not run to its end";
    device.resume();
    EXPECT_FALSE(device.is_paused());
    ASSERT_TRUE(wait_for([&] { return finished.load() == 1; }));

    // Closed while playing: no notice, and a notice number from before is stale.
    std::uint64_t earlier = device.current_playback();
    // The device is reopened after a finished playback. The earlier playback number is kept above
    // so it can be compared with the new one.
    ASSERT_TRUE(device.open(tone));
    ASSERT_TRUE(device.play([&](std::uint64_t) { ++finished; }));
    device.close();
    // 600 ms outlasts the 0.4 s tone, yet the count stays at one, so close sent no notice.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(finished.load(), 1);
    EXPECT_NE(earlier, device.current_playback());
}

TEST_F(Audio, FilesThatAreNoSoundFailToOpenAndLeaveTheDeviceUsable) {
    AudioDevice device;
    // An empty file, a text file and a missing path. Each must fail to open, leave the device
    // closed and make play refuse.
    for (const std::string& bad : {folder_.write("empty.mp3", ""), folder_.write("text.mp3", "not a sound file"),
                                   folder_ / "missing.mp3"}) {
        SCOPED_TRACE(bad);
        Status opened = device.open(bad);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(device.is_open());
        EXPECT_FALSE(device.play([](std::uint64_t) {}));
    }
    // After the three failures, the same device object must still open and play a real tone to its
    // end.
    std::string tone = encode_tone(folder_, "tone.mp3", 0.2);
    std::atomic<int> finished{0};
    ASSERT_TRUE(device.open(tone));
    ASSERT_TRUE(device.play([&](std::uint64_t) { ++finished; }));
    EXPECT_TRUE(wait_for([&] { return finished.load() == 1; }));
}

}  // namespace
}  // namespace corvane
