// The preview: its copy of the album, its two threads and how it ends.
#include "engine/preview.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine_fixture.h"
#include "video/preview_player.h"

namespace corvane {
namespace {

using testing::EngineTest;

TEST(PreviewTiming, WaitsByProcessorCount) {
    struct Case {
        int processors;
        PreviewWaits waits;
    };
    const Case cases[] = {{1, {10, 18}}, {2, {8, 14}}, {3, {6, 10}}, {4, {4, 6}}, {8, {2, 4}}, {0, {2, 4}}};
    for (const Case& c : cases) {
        PreviewWaits waits = preview_waits(c.processors);
        EXPECT_EQ(waits.startSteps, c.waits.startSteps) << c.processors;
        EXPECT_EQ(waits.refillSteps, c.waits.refillSteps) << c.processors;
    }
    // Two processors: 4 s before the first frame, 7 s for every refill.
    EXPECT_EQ(preview_waits(2).startSteps * PREVIEW_WAIT_STEP_MS, 4000);
    EXPECT_EQ(preview_waits(2).refillSteps * PREVIEW_WAIT_STEP_MS, 7000);
}

TEST(PreviewGeometry, PicturesFitInsideTheBorderAndAreCentred) {
    struct Case {
        int cw, ch, pw, ph;
        PreviewRect expected;
    };
    const Case cases[] = {
        // Smaller than the free area: own size, centred.
        {816, 616, 400, 300, {208, 158, 400, 300}},
        // Exactly the free area: untouched.
        {416, 316, 400, 300, {8, 8, 400, 300}},
        // Wider than the free area: shrunk by the width ratio, rounded half up.
        {1016, 616, 1920, 1080, {8, 26, 1000, 563}},
        // Taller: shrunk by the height ratio.
        {1016, 516, 1080, 1920, {367, 8, 281, 500}},
        // The end picture in a small window.
        {200, 100, 264, 118, {8, 9, 184, 82}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cw) + "x" + std::to_string(c.ch) + " " + std::to_string(c.pw) + "x" +
                     std::to_string(c.ph));
        EXPECT_EQ(preview_picture_rect(c.cw, c.ch, c.pw, c.ph), c.expected);
    }
    EXPECT_EQ(preview_frame_rect({8, 26, 1000, 563}), (PreviewRect{7, 25, 1002, 565}));
}

// Counts what the player shows, without waiting.
struct CountingDisplay : PreviewDisplay {
    std::atomic<int> frames{0};
    std::atomic<bool> endShown{false};

    int show_frame(std::span<const std::uint8_t>) override {
        ++frames;
        return 0;
    }
    void show_waiting() override {}
    void show_blank() override {}
    void show_end() override { endShown = true; }
    void start_music() override {}
    void pause_music() override {}
    void resume_music() override {}
    void stop_music() override {}
    bool music_playing() const override { return false; }
    void sleep_ms(int) override {}
};

struct PreviewEvents : PreviewObserver {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<PreviewEnd> end;
    std::atomic<int> pictures{0};

    void picture_started(int, int) override { ++pictures; }
    void preview_ended(const PreviewEnd& e) override {
        std::lock_guard lock(mutex);
        end = e;
        ended.notify_all();
    }
    const PreviewEnd& wait() {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return end.has_value(); });
        return *end;
    }
};

class Preview : public EngineTest {
protected:
    // `count` still pictures of two seconds at 256 x 256, checked and planned.
    VideoPlan planned_album(int count) {
        add_pictures(count);
        set_video_size(*session, {256, 256});
        for (ImageItem& item : session->album.pictures) item.animationIndex = ANIM_NONE;
        Preflight checked = prepare_video(session->album, 0);
        EXPECT_TRUE(checked.passed());
        return checked.plan;
    }

    CountingDisplay display;
    PreviewEvents events;
};

TEST_F(Preview, PlaysItsOwnCopyOfTheAlbumToTheEndPicture) {
    const VideoPlan plan = planned_album(2);
    Result<std::unique_ptr<PreviewRun>> run =
        start_preview(session->album, session->fonts, plan, display, events, PreviewWaits{});
    ASSERT_TRUE(run.ok()) << run.message();
    remove_all_pictures(session->album);  // the preview has its own copy

    const PreviewEnd& end = events.wait();
    EXPECT_TRUE(end.outcome.ok()) << end.outcome.message();
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.framesSkipped, 0);
    EXPECT_EQ(events.pictures, 2);
    EXPECT_GE(display.frames, 2) << "each still picture is shown in full once, then repeated";
    EXPECT_TRUE(display.endShown);
    EXPECT_FALSE((*run)->playing());
    EXPECT_TRUE((*run)->ended());
}

TEST_F(Preview, ClosedAtOnceItStopsBeforeMakingTheAlbum) {
    const VideoPlan plan = planned_album(50);
    Result<std::unique_ptr<PreviewRun>> run =
        start_preview(session->album, session->fonts, plan, display, events, PreviewWaits{4, 4}, 1 << 16);
    ASSERT_TRUE(run.ok()) << run.message();
    (*run)->close();
    const PreviewEnd& end = events.wait();
    EXPECT_EQ(end.outcome.kind(), ErrorKind::Stopped);
    EXPECT_FALSE(end.finished);
    EXPECT_LT(events.pictures, 50);
    EXPECT_FALSE(display.endShown);
    EXPECT_FALSE((*run)->playing());
}

TEST_F(Preview, AFrameThatCannotBeMadeEndsItWithTheReason) {
    const VideoPlan plan = planned_album(3);
    // "从左向右拖出" moves by a seventeenth of the width: not at all in a video
    // 8 pixels wide, so the frames of the second picture cannot be drawn.
    Album narrow = session->album;
    narrow.settings.videoWidth = 8;
    narrow.settings.videoHeight = 8;
    narrow.pictures[1].animationIndex = 27;
    Result<std::unique_ptr<PreviewRun>> run =
        start_preview(narrow, session->fonts, plan, display, events, PreviewWaits{});
    ASSERT_TRUE(run.ok()) << run.message();
    const PreviewEnd& end = events.wait();
    ASSERT_FALSE(end.outcome.ok());
    EXPECT_EQ(end.outcome.kind(), ErrorKind::Unsupported);
    EXPECT_NE(end.outcome.message().find("不能用于 8 x 8 的视频"), std::string::npos) << end.outcome.message();
    EXPECT_FALSE(end.finished);
    EXPECT_FALSE(display.endShown) << "the run was cut short, not played to its end";
    EXPECT_EQ(events.pictures, 2);
}

}  // namespace
}  // namespace corvane
