#pragma once
// The preview's player: takes the queued frames and shows one every 40 ms,
// waits for the producer when the queue runs dry, and drives the preview's
// music. Its timing and the geometry of the painted picture are plain
// functions so that the window and the tests share them.
#include <atomic>
#include <functional>
#include <span>

#include "video/preview_queue.h"

namespace corvane {

inline constexpr int PREVIEW_FRAME_MS = 40;       // one frame time at 25 frames per second
inline constexpr int PREVIEW_WAIT_STEP_MS = 500;  // the waits are counted in these steps
inline constexpr int PREVIEW_BORDER = 8;          // free margin around the picture, in pixels
// The waiting picture is 264 pixels wide; a video narrower than that gets
// the blank picture instead once frames flow again.
inline constexpr int PREVIEW_BLANK_MAX_VIDEO_WIDTH = 263;

// How long the player lets frames pile up, in PREVIEW_WAIT_STEP_MS steps:
// before the first frame, and every time the queue has run dry. Slower
// machines wait longer.
struct PreviewWaits {
    int startSteps = 0;
    int refillSteps = 0;
};
PreviewWaits preview_waits(int processors);

// The sleep after a frame whose showing took `showMs`: the rest of the frame time.
int preview_sleep_after_show(int showMs);

struct PreviewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PreviewRect&) const = default;
};

// Where a picture of pw x ph goes in a client area of cw x ch: at its own
// size when it fits inside the 8-pixel border, else shrunk to fit keeping its
// proportions; centred in the free area.
PreviewRect preview_picture_rect(int cw, int ch, int pw, int ph);
// The one-pixel frame around the picture (drawn unless the end picture is up).
PreviewRect preview_frame_rect(const PreviewRect& picture);

// What the player asks of the preview window and of the music. Every call
// comes from the player's thread.
class PreviewScreen {
public:
    virtual ~PreviewScreen() = default;
    // Decodes and shows one JPEG frame; returns the milliseconds that took.
    virtual int show_frame(std::span<const std::uint8_t> jpeg) = 0;
    virtual void show_waiting() = 0;
    virtual void show_blank() = 0;
    virtual void show_end() = 0;

    // The music plays in the window's thread; these only send the requests.
    virtual void start_music() = 0;  // from the first file of the list
    virtual void pause_music() = 0;
    virtual void resume_music() = 0;
    virtual void stop_music() = 0;
    virtual bool music_playing() const = 0;

    virtual void sleep_ms(int ms) = 0;
};

// What one preview run shares between the window, the producer and the player.
struct PreviewRunState {
    std::atomic<int> previewState{PREVIEW_CLOSED};
    std::atomic<bool> producerDone{false};
    std::atomic<bool> playerDone{false};
};

struct PreviewPlayback {
    PreviewWaits waits;
    int videoWidth = 0;
};

// Plays the queue until it is exhausted after the producer has finished, or
// until the preview is no longer running. Afterwards the queue is emptied and
// closed (a producer still writing is released), the music stopped, and the
// end picture shown when the preview ran to its end (state 1 -> 2).
void preview_play(PreviewQueue& queue, PreviewRunState& run, PreviewScreen& screen,
                  const PreviewPlayback& playback);

}  // namespace corvane
