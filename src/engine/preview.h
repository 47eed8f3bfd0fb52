#pragma once
// The preview: the album's frames made as JPEG images on a producer thread
// into a queue bounded in bytes, and shown by a player thread at 25 frames
// per second on the front end's display, with the music started, paused and
// stopped along. The run works on its own copy of the album and the fonts.
//
// Threads: start_preview, close and the queries run on the front end's
// thread. The display is called from the player's thread; the observer from
// the producer's, and its last call, preview_ended, once both threads have
// finished. Destroying the run closes it and waits for both threads.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/preflight.h"
#include "model/album.h"
#include "model/font_table.h"
#include "model/preview_display.h"
#include "support/language.h"
#include "support/result.h"

namespace corvane {

// How long the player lets frames pile up, in steps of half a second: before
// the first frame, and every time the queue has run dry.
struct PreviewWaits {
    int startSteps = 0;
    int refillSteps = 0;
};

// The waits for a machine of `processors` cores: slower machines wait longer.
PreviewWaits preview_waits(int processors);

inline constexpr int PREVIEW_BORDER = 8;  // free margin around the shown picture, in pixels

struct PreviewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PreviewRect&) const = default;
};

// Where a picture of pw x ph goes in a client area of cw x ch: at its own
// size when it fits inside the border, else shrunk to fit keeping its
// proportions; centred in the free area.
PreviewRect preview_picture_rect(int cw, int ch, int pw, int ph);
// The one-pixel frame around the picture (drawn unless the end picture is up).
PreviewRect preview_frame_rect(const PreviewRect& picture);

// The notice shown once after a run in which frames had to be left out.
inline constexpr const char* PREVIEW_OUT_OF_MEMORY_MESSAGE = N_("内存不足 @1");

// PREVIEW_OUT_OF_MEMORY_MESSAGE with the number of frames left out.
std::string preview_skipped_frames_message(int framesSkipped);

// How a run ended.
struct PreviewEnd {
    // Success when every frame was made; Stopped when the preview was closed
    // first; otherwise the frame that could not be made, which ended the run.
    Status outcome;
    bool finished = false;  // every frame was shown and the end picture is up
    int framesSkipped = 0;  // frames there was no memory for
};

// What the front end hears of a run, on the producer's thread.
class PreviewObserver {
public:
    virtual ~PreviewObserver() = default;
    // Picture n (1-based) of `pictureLimit` is about to be made.
    virtual void picture_started(int /*n*/, int /*pictureLimit*/) {}
    // A picture was made without its own content.
    virtual void picture_problem(const ImageItem& /*item*/, const Error& /*problem*/) {}
    // The last call, once the producer and the player have both finished.
    virtual void preview_ended(const PreviewEnd& end) = 0;
};

class PreviewRun {
public:
    ~PreviewRun();
    PreviewRun(const PreviewRun&) = delete;
    PreviewRun& operator=(const PreviewRun&) = delete;

    // The window closed: the player stops, the queued frames are dropped and
    // the producer stops before its next picture.
    void close();
    // Frames are still to be shown: the run was neither closed nor played to its end.
    bool playing() const;
    // Both threads have finished their work: true from just before preview_ended is called.
    bool ended() const;
    // Bytes of frames waiting in the queue.
    std::size_t queued_bytes() const;

    struct Threads;

private:
    explicit PreviewRun(std::unique_ptr<Threads> threads);
    friend Result<std::unique_ptr<PreviewRun>> start_preview(const Album&, const FontTable&, const VideoPlan&,
                                                             PreviewDisplay&, PreviewObserver&, const PreviewWaits&,
                                                             std::size_t);
    std::unique_ptr<Threads> threads_;
};

// Starts the preview of the plan's pictures of `album`, as planned by a
// passed pre-flight (prepare_video); the logo is decoded for the preview
// first, and one that fails to decode now is left out. `display` and
// `observer` must outlive the run. Fails with ThreadStart
// (THREAD_START_FAILED_MESSAGE) when a thread cannot be started.
Result<std::unique_ptr<PreviewRun>> start_preview(const Album& album, const FontTable& fonts, const VideoPlan& plan,
                                                  PreviewDisplay& display, PreviewObserver& observer,
                                                  const PreviewWaits& waits);
// The same with a queue of at most `queueBytes`.
Result<std::unique_ptr<PreviewRun>> start_preview(const Album& album, const FontTable& fonts, const VideoPlan& plan,
                                                  PreviewDisplay& display, PreviewObserver& observer,
                                                  const PreviewWaits& waits, std::size_t queueBytes);

}  // namespace corvane
