#pragma once
// A preview run of the album: the same frame stream as a video job, made on a
// producer thread into the bounded preview queue, and the player thread that
// shows the frames at 25 per second on a PreviewScreen.
//
// Threads: start, close and the queries are called from the window's thread.
// The producer and the player run on threads of their own; the run's end is
// reported from the producer's thread once both have finished.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "image/logo.h"
#include "model/album.h"
#include "model/font_table.h"
#include "support/result.h"
#include "video/preview_player.h"
#include "video/preview_queue.h"

namespace corvane {

// The notice shown once after a run in which frames had to be left out.
inline constexpr const char* PREVIEW_OUT_OF_MEMORY_MESSAGE = "内存不足 @1";

struct PreviewJob {
    const Album* album = nullptr;  // not changed while the run lasts
    const FontTable* fonts = nullptr;
    const PreviewLogo* logo = nullptr;  // composed onto every shown frame; null for none
    PreviewWaits waits;
};

// A refused check before a preview: the message box's caption and text.
struct PreviewRefusal {
    std::string caption;
    std::string message;
};

// The logo check before a preview, which also decodes the logo into `logo`.
std::optional<PreviewRefusal> check_preview_logo(const ProjectSettings& settings, std::optional<PreviewLogo>& logo);

struct PreviewRunReport {
    bool finished = false;  // every frame was shown (the end picture is up)
    int framesSkipped = 0;  // frames there was no memory for
};

// PREVIEW_OUT_OF_MEMORY_MESSAGE with the number of frames left out.
std::string preview_skipped_frames_message(int framesSkipped);

class PreviewSession {
public:
    using RunEnded = std::function<void(const PreviewRunReport&)>;

    explicit PreviewSession(std::size_t queueBytes = PREVIEW_QUEUE_DEFAULT_BYTES);
    ~PreviewSession();  // closes a running preview and waits for its threads
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // Starts a run of as many pictures as a video job would make (waiting
    // first for the threads of the previous one to end). `screen` and
    // everything `job` points to must live until `onEnded` has been called.
    Status start(const PreviewJob& job, PreviewScreen& screen, RunEnded onEnded);
    // The window was closed: the player stops, the producer's frames are dropped.
    void close();

    int state() const { return run_.previewState.load(); }
    bool running() const { return state() == PREVIEW_RUNNING; }
    // True from start until both threads of the run have finished.
    bool busy() const { return busy_.load(); }
    const PreviewQueue& queue() const { return queue_; }

private:
    void produce(PreviewJob job, int pictureLimit, PreviewScreen& screen, RunEnded onEnded);
    void join();

    PreviewQueue queue_;
    PreviewRunState run_;
    PreviewSinkContext sinks_;
    std::atomic<bool> busy_{false};
    std::thread producer_;
};

}  // namespace corvane
