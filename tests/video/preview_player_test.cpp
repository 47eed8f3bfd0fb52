/*
 * Checks the preview player's pacing and the order of its screen and music actions by running
 * preview_play against RecordingScreen, which logs each display call as text instead of drawing or
 * sleeping. Each test fills a PreviewQueue, relies on the fixture to mark the shared
 * PreviewRunState as Running, and compares the whole log with the sequence it expects. The onSleep
 * hook is how a test acts during a run: each logged sleep is a point where it can push frames,
 * mark the producer done or close the preview, as another thread would between frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "video/preview_player.h"

namespace corvane {
namespace {

TEST(PreviewTiming, SleepIsTheRestOfTheFrameTime) {
    // The frame time is 40 ms, and the sleep makes up what showing left of it: 15 ms shown gives
    // 25, and a show at or past 40 gives 0, never a negative sleep.
    const std::pair<int, int> cases[] = {{0, 40}, {15, 25}, {39, 1}, {40, 0}, {50, 0}};
    for (auto [shown, sleep] : cases) EXPECT_EQ(preview_sleep_after_show(shown), sleep) << shown;
}

// Records what the player does instead of showing and sleeping.
class RecordingScreen : public PreviewDisplay {
public:
    explicit RecordingScreen(int showMs = 15) : showMs_(showMs) {}

    int show_frame(std::span<const std::uint8_t> jpeg) override {
        log.push_back("frame " + std::string(jpeg.begin(), jpeg.end()));
        // The player takes this as the time spent showing, so the expected sleeps below are 40
        // minus it.
        return showMs_;
    }
    void show_waiting() override { log.push_back("waiting"); }
    void show_blank() override { log.push_back("blank"); }
    void show_end() override { log.push_back("end"); }
    void start_music() override {
        // Music counts as playing only when hasMusic is set; with it cleared the expected log has
        // no music stop.
        playing_ = hasMusic;
        log.push_back("music start");
    }
    void pause_music() override { log.push_back("music pause"); }
    void resume_music() override { log.push_back("music resume"); }
    void stop_music() override {
        playing_ = false;
        log.push_back("music stop");
    }
    bool music_playing() const override { return playing_; }
    void sleep_ms(int ms) override {
        log.push_back("sleep " + std::to_string(ms));
        // The hook runs after the entry is logged, so whatever it changes is what the player sees
        // when the sleep returns.
        if (onSleep) onSleep();
    }

    std::vector<std::string> log;
    bool hasMusic = true;
    std::function<void()> onSleep;

private:
    int showMs_;
    bool playing_ = false;
};

// The text's bytes stand in for JPEG data, so frame("a") is logged as "frame a".
PreviewFrame frame(const std::string& text) { return PreviewFrame{{text.begin(), text.end()}}; }

std::vector<std::string> repeated(const std::string& entry, int n) { return std::vector<std::string>(n, entry); }

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class Player : public ::testing::Test {
protected:
    Player() { run.previewState = PreviewState::Running; }
    PreviewQueue queue;
    PreviewRunState run;
};

TEST_F(Player, WaitsThenShowsEveryFrameInItsFrameTimeAndEndsWithTheEndPicture) {
    queue.push(frame("a"));
    // An empty frame is a repeat entry: the expected log gives it a full 40 ms sleep with no frame
    // shown.
    queue.push(PreviewFrame{});
    queue.push(frame("b"));
    run.producerDone = true;
    RecordingScreen screen(15);
    preview_play(queue, run, screen, {8, 14, 640});

    // Eight 500 ms start waits come first although frames are already queued; after the last
    // frame, with the producer done, the music stops before the end picture.
    EXPECT_EQ(screen.log, joined({repeated("sleep 500", 8),
                                  {"music start", "frame a", "sleep 25", "sleep 40", "frame b", "sleep 25",
                                   "music stop", "end"}}));
    EXPECT_EQ(run.previewState.load(), PreviewState::Finished);
    EXPECT_TRUE(run.playerDone.load());
}

TEST_F(Player, ADryQueueShowsTheWaitingPictureWithTheMusicPausedForTheRefillWait) {
    queue.push(frame("a"));
    RecordingScreen screen(50);  // slower than a frame time: no sleep after it
    int sleeps = 0;
    // Sleeps are counted from the start of the run, so 8 + 3 is the third sleep of the refill
    // wait; the log still expects all fourteen refill sleeps before the music resumes.
    screen.onSleep = [&] {
        // The producer delivers one more frame during the refill wait, then ends.
        if (++sleeps == 8 + 3) {
            queue.push(frame("b"));
            run.producerDone = true;
        }
    };
    preview_play(queue, run, screen, {8, 14, 200});

    EXPECT_EQ(screen.log, joined({repeated("sleep 500", 8),
                                  {"music start", "blank", "frame a", "waiting", "music pause"},
                                  repeated("sleep 500", 14),
                                  {"music resume", "blank", "frame b", "music stop", "end"}}));
}

TEST_F(Player, ClosingStopsTheMusicAndShowsNoEndPicture) {
    for (int i = 0; i < 100; ++i) queue.push(frame("x"));
    RecordingScreen screen(0);
    int frames = 0;
    screen.onSleep = [&] {
        if (++frames == 3) run.previewState = PreviewState::Closed;
    };
    // Zero counts give no start waits, so the log opens with music start.
    preview_play(queue, run, screen, {0, 0, 640});

    EXPECT_EQ(screen.log, (std::vector<std::string>{"music start", "frame x", "sleep 40", "frame x", "sleep 40",
                                                    "frame x", "sleep 40", "music stop"}));
    EXPECT_EQ(run.previewState.load(), PreviewState::Closed);
    EXPECT_EQ(queue.frame_count(), 0u) << "frames not shown are dropped";
    EXPECT_TRUE(run.playerDone.load());
}

TEST_F(Player, ClosingDuringTheStartWaitEndsItEarly) {
    RecordingScreen screen;
    screen.hasMusic = false;
    screen.onSleep = [&] { run.previewState = PreviewState::Closed; };
    preview_play(queue, run, screen, {10, 18, 640});
    // The close during the first start wait ends the run just after music start; since
    // music_playing stays false, no music stop follows.
    EXPECT_EQ(screen.log, (std::vector<std::string>{"sleep 500", "music start"}));
}

TEST_F(Player, ReleasesAProducerWaitingOnAFullQueue) {
    PreviewQueue small(64);
    small.push(frame("a"));
    std::thread producer([&] {
        // These pushes soon overfill the 64-byte queue, so the producer blocks until the player's
        // close releases it.
        for (int i = 0; i < 20; ++i) small.push(frame("payload that fills the queue"));
        run.producerDone = true;
    });
    RecordingScreen screen(0);
    screen.onSleep = [&] { run.previewState = PreviewState::Closed; };
    preview_play(small, run, screen, {0, 0, 640});
    producer.join();  // would hang if the full queue were not released
    EXPECT_EQ(small.frame_count(), 0u);
}

}  // namespace
}  // namespace corvane
