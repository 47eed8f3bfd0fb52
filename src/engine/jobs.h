#pragma once
// The two frame producers a front end starts: the video job and the preview.
// Each takes its own copy of the album, the fonts and the plan when it starts,
// so the front end may go on editing the session while it runs.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/preflight.h"
#include "engine/session.h"
#include "image/logo.h"
#include "support/result.h"
#include "video/preview_queue.h"
#include "video/video_job.h"

namespace corvane {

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

private:
    friend Result<std::unique_ptr<VideoRun>> start_video(Session&, const VideoPlan&, const std::string&,
                                                         VideoJobObserver&);
    VideoRun(const Session& session, std::string outputPath);

    const Album album_;
    const FontTable fonts_;
    const std::string outputPath_;
    std::unique_ptr<VideoJob> job_;
};

// Starts the video of the session's album, as planned by a passed pre-flight,
// into `outputPath` (absolute, ending in ".mp4": video_file_path). The
// observer hears the job on the job's thread. Fails when the logo cannot be
// copied, no free temporary name is left or no thread can be started
// (ThreadStart: "启动线程失败").
Result<std::unique_ptr<VideoRun>> start_video(Session& session, const VideoPlan& plan, const std::string& outputPath,
                                              VideoJobObserver& observer);

// The progress line while picture n of `pictureLimit` is made: "共 %d 张图片，正在处理第 %d 张。".
std::string picture_progress_text(int n, int pictureLimit);

// What the front end hears of a preview's producer; every call comes from
// the producer's thread.
class PreviewObserver {
public:
    virtual ~PreviewObserver() = default;
    // Picture n (1-based) of `pictureLimit` is about to be made.
    virtual void picture_started(int /*n*/, int /*pictureLimit*/) {}
    // A picture was made without its own content.
    virtual void picture_problem(const ImageItem& /*item*/, const Error& /*problem*/) {}
    // The last call: every frame is queued, or the preview was closed (kind
    // Stopped), or a frame could not be made (the error to show).
    virtual void production_ended(const Status& outcome) = 0;
};

// A running preview: the producer makes the album's frames as JPEG images
// into the queue, which a player empties at 25 frames per second.
class PreviewRun {
public:
    PreviewRun(const PreviewRun&) = delete;
    PreviewRun& operator=(const PreviewRun&) = delete;
    // Closes the preview and waits for the producer.
    ~PreviewRun();

    // The player's side.
    PreviewQueue& queue() { return queue_; }
    // PREVIEW_RUNNING, then PREVIEW_FINISHED (set by the player) or PREVIEW_CLOSED.
    std::atomic<int>& state() { return state_; }
    // True once the producer has queued its last frame (or given up).
    bool producer_done() const { return producerDone_.load(); }
    // The video's size, for the player's layout.
    int width() const { return album_.settings.videoWidth; }
    int height() const { return album_.settings.videoHeight; }

    // The window closed: the queue is emptied and the producer stops before its next picture.
    void close();

private:
    friend Result<std::unique_ptr<PreviewRun>> start_preview(const Session&, const VideoPlan&, PreviewObserver&,
                                                             std::size_t);
    PreviewRun(const Session& session, const VideoPlan& plan, PreviewObserver& observer, std::size_t queueBytes);
    void produce();

    const Album album_;
    const FontTable fonts_;
    const int pictureLimit_;
    PreviewObserver& observer_;
    std::optional<PreviewLogo> logo_;
    PreviewQueue queue_;
    std::atomic<int> state_{PREVIEW_RUNNING};
    std::atomic<bool> producerDone_{false};
    PreviewSinkContext sinks_;
    std::thread producer_;
};

// Starts the preview of the session's album, as planned by a passed
// pre-flight; the logo is decoded for the preview first. Fails with
// ThreadStart ("启动线程失败") when the producer cannot be started.
Result<std::unique_ptr<PreviewRun>> start_preview(const Session& session, const VideoPlan& plan,
                                                  PreviewObserver& observer,
                                                  std::size_t queueBytes = PREVIEW_QUEUE_DEFAULT_BYTES);

}  // namespace corvane
