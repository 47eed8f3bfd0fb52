// The video job and the preview producer work on their own copy of the album.
#include "engine/jobs.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "engine_fixture.h"
#include "platform/process.h"

namespace corvane {
namespace {

using testing::EngineTest;

// Waits for the first picture, then lets the job go on only when released.
struct HeldJob : VideoRunObserver {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, released = false;
    std::string outcome;
    int pictures = 0;

    void picture_started(int n, int) override {
        std::unique_lock lock(mutex);
        ++pictures;
        started = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }
    void job_done(const std::string&) override { outcome = "done"; }
    void job_stopped(const std::string&, bool) override { outcome = "stopped"; }
    void job_failed(const std::string& message) override { outcome = "failed: " + message; }

    void wait_for_start() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return started; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST_F(EngineTest, EditingTheAlbumWhileItsVideoIsMadeChangesNothingInTheVideo) {
    const std::string red = picture("red.jpg", "#ff0000", 320, 240);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(add_picture(*session, red, false, Admission::Recognised).ok());
    set_video_size(*session, {256, 256});
    for (ImageItem& item : session->album.pictures) item.animationIndex = ANIM_NONE;
    set_pause_index(session->album.settings, 11);  // "1.0秒"
    Preflight checked = prepare_video(session->album, 0);
    ASSERT_TRUE(checked.passed()) << checked.refusal->message;

    HeldJob observer;
    const std::string output = video_file_path(folder / "clip");
    Result<std::unique_ptr<VideoRun>> run = start_video(*session, checked.plan, output, observer);
    ASSERT_TRUE(run.ok()) << run.message();
    observer.wait_for_start();

    // Meanwhile the window goes on: the pictures change, go and come, the settings move.
    const std::string blue = picture("blue.jpg", "#0000ff", 320, 240);
    remove_all_pictures(session->album);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(add_picture(*session, blue, false, Admission::Recognised).ok());
    set_video_size(*session, {640, 480});
    session->album.settings.fillColor = "#000000";
    set_pause_seconds(session->album.settings, 3.0f);
    observer.release();
    (*run)->wait();

    EXPECT_EQ(observer.outcome, "done");
    EXPECT_EQ(observer.pictures, 2);
    EXPECT_EQ((*run)->output_path(), output);
    Result<std::string> probed = run_and_capture({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                                  "stream=width,height,nb_read_frames", "-of", "csv=p=0", output},
                                                 4096);
    ASSERT_TRUE(probed.ok()) << probed.message();
    EXPECT_EQ(*probed, "256,256,50\n");  // two pictures of one second at the size of the start
    // The frames show the red pictures the job started with.
    Result<std::string> pixel = run_and_capture({"ffmpeg", "-v", "error", "-i", output, "-vf", "crop=2:2:128:128",
                                                 "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
                                                4096);
    ASSERT_TRUE(pixel.ok() && pixel->size() == 12) << pixel.message();
    EXPECT_GT(static_cast<unsigned char>((*pixel)[0]), 200);
    EXPECT_LT(static_cast<unsigned char>((*pixel)[2]), 60);
    EXPECT_EQ(session->album.pictures.size(), 5u);  // and the edits stay
}

}  // namespace
}  // namespace corvane
