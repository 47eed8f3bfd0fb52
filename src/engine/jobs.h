#pragma once
// The video job a front end starts. It takes its own copy of the album, the
// fonts and the plan when it starts, so the front end may go on editing the
// session while it runs. The preview is engine/preview.h.
#include <memory>
#include <string>

#include "engine/preflight.h"
#include "engine/session.h"
#include "model/album.h"
#include "model/font_table.h"
#include "support/result.h"

namespace corvane {

// What the front end hears of a video job; every call comes from one of the job's threads.
class VideoRunObserver {
public:
    virtual ~VideoRunObserver() = default;
    // Picture n (1-based) of `pictureLimit` is about to be made.
    virtual void picture_started(int n, int pictureLimit) = 0;
    virtual void job_done(const std::string& outputPath) = 0;
    // With `written` the video up to the stop is at outputPath; without, no frame had been made.
    virtual void job_stopped(const std::string& outputPath, bool written) = 0;
    virtual void job_failed(const std::string& message) = 0;
    // A picture was made without its own content.
    virtual void picture_problem(const ImageItem& /*item*/, const Error& /*problem*/) {}
    // A failure the job handled by itself (the named pipe gave up), for the error report.
    virtual void problem_reported(const std::string& /*tag*/, const std::string& /*text*/) {}
};

// A running video job over its own copy of the album.
class VideoRun {
public:
    VideoRun(const VideoRun&) = delete;
    VideoRun& operator=(const VideoRun&) = delete;
    // Stops a job still running and waits for its end.
    ~VideoRun();

    // The picture being made is finished, no further one is started and the
    // encoder finalises what it has. Safe to call from a signal handler.
    void request_stop() noexcept;
    // Blocks until the job has ended and its end has been reported.
    void wait();
    // Ends every running job's encoder and removes their files at once, for a
    // program about to end abruptly. Async-signal-safe.
    static void abandon_all() noexcept;
    const std::string& output_path() const { return outputPath_; }

    struct Job;

private:
    friend Result<std::unique_ptr<VideoRun>> start_video(Session&, const VideoPlan&, const std::string&,
                                                         VideoRunObserver&);
    VideoRun(const Session& session, std::string outputPath, VideoRunObserver& observer);

    const Album album_;
    const FontTable fonts_;
    const std::string outputPath_;
    std::unique_ptr<Job> job_;
};

// Starts the video of the session's album, as planned by a passed pre-flight,
// into `outputPath` (absolute, ending in ".mp4": video_file_path). The
// observer hears the job on the job's threads and must outlive the run.
// Fails when the logo cannot be copied, no free temporary name is left or no
// thread can be started (ThreadStart: THREAD_START_FAILED_MESSAGE).
Result<std::unique_ptr<VideoRun>> start_video(Session& session, const VideoPlan& plan, const std::string& outputPath,
                                              VideoRunObserver& observer);

// The progress line while picture n of `pictureLimit` is made: "共 %d 张图片，正在处理第 %d 张。".
std::string picture_progress_text(int n, int pictureLimit);

}  // namespace corvane
