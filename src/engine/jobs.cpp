/*
 * Wraps a VideoJob for a front end. VideoRun holds the copies of the album, the fonts and the
 * output path. Its Job forwards every VideoJobObserver call unchanged to the front end's observer.
 * start_video builds the run first so the job's spec can point into the run's copies, then starts
 * the job with the Job as its observer and stores it.
 */
#include "engine/jobs.h"

#include <cstdio>

#include "support/language.h"
#include "video/frame_transport.h"
#include "video/video_job.h"

namespace corvane {

// The job and what it tells, forwarded to the front end's observer.
struct VideoRun::Job final : VideoJobObserver {
    explicit Job(VideoRunObserver& observer) : observer(observer) {}

    void picture_started(int n, int pictureLimit) override { observer.picture_started(n, pictureLimit); }
    void job_done(const std::string& outputPath) override { observer.job_done(outputPath); }
    void job_stopped(const std::string& outputPath, bool written) override {
        observer.job_stopped(outputPath, written);
    }
    void job_failed(const std::string& message) override { observer.job_failed(message); }
    void picture_problem(const ImageItem& item, const Error& problem) override {
        observer.picture_problem(item, problem);
    }
    void problem_reported(const std::string& tag, const std::string& text) override {
        observer.problem_reported(tag, text);
    }

    VideoRunObserver& observer;
    // The job is declared after the observer reference, so it is destroyed before it.
    std::unique_ptr<VideoJob> job;  // destroyed first: it stops and waits for its threads
};

VideoRun::VideoRun(const Session& session, std::string outputPath, VideoRunObserver& observer)
    : album_(session.album),
      fonts_(session.fonts),
      outputPath_(std::move(outputPath)),
      job_(std::make_unique<Job>(observer)) {}

// job_ is declared last, so it is destroyed before album_ and fonts_, which the VideoJob points
// into.
VideoRun::~VideoRun() = default;  // the job's own destructor stops and waits

// This dereferences job_->job, which start_video sets before it hands the run out.
void VideoRun::request_stop() noexcept { job_->job->request_stop(); }

void VideoRun::wait() { job_->job->wait(); }

void VideoRun::abandon_all() noexcept { VideoJob::abandon_all(); }

std::string picture_progress_text(int n, int pictureLimit) {
    char text[128];
    // The arguments follow the format's order: the total first, then the current picture.
    std::snprintf(text, sizeof text, translated("共 %d 张图片，正在处理第 %d 张。"), pictureLimit, n);
    return text;
}

Result<std::unique_ptr<VideoRun>> start_video(Session& session, const VideoPlan& plan, const std::string& outputPath,
                                              VideoRunObserver& observer) {
    // Built with new because the constructor is private; start_video is a friend.
    std::unique_ptr<VideoRun> run(new VideoRun(session, outputPath, observer));
    VideoJobSpec spec;
    // These point at the run's own copies rather than at the session's album, so the front end's
    // edits do not reach the job.
    spec.album = &run->album_;
    spec.fonts = &run->fonts_;
    spec.ffmpegPath = session.paths.ffmpegPath;
    spec.tempDir = session.paths.tempDir;
    spec.outputPath = outputPath;
    spec.pictureLimit = plan.pictureLimit;
    spec.durationText = plan.durationText;
    spec.videoSeconds = plan.seconds;
    spec.mp3SampleRate = plan.mp3SampleRate;
    Result<std::unique_ptr<VideoJob>> job = VideoJob::start(std::move(spec), *run->job_, *session.encoderMode);
    // On failure the run, whose job was never set, is destroyed on return.
    if (!job) return job.error();
    run->job_->job = std::move(job).value();
    return run;
}

}  // namespace corvane
