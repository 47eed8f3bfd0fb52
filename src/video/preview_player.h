#pragma once
// The preview's player: takes the queued frames and shows one every 40 ms,
// waits for the producer when the queue runs dry, and drives the preview's
// music.
#include <atomic>
#include <functional>
#include <span>

#include "video/preview_queue.h"

namespace corvane {

inline constexpr int PREVIEW_FRAME_MS = 40;       // one frame time at 25 frames per second
inline constexpr int PREVIEW_WAIT_STEP_MS = 500;  // the waits are counted in these steps
// The waiting picture is 264 pixels wide; a video narrower than that gets
// the blank picture instead once frames flow again.
inline constexpr int PREVIEW_BLANK_MAX_VIDEO_WIDTH = 263;

// The sleep after a frame whose showing took `showMs`: the rest of the frame time.
int preview_sleep_after_show(int showMs);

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
    std::atomic<PreviewState> previewState{PreviewState::Closed};
    std::atomic<bool> producerDone{false};
    std::atomic<bool> playerDone{false};
};

struct PreviewPlayback {
    // How long frames pile up, in PREVIEW_WAIT_STEP_MS steps: before the
    // first frame, and every time the queue has run dry.
    int startWaitSteps = 0;
    int refillWaitSteps = 0;
    int videoWidth = 0;
};

// Plays the queue until it is exhausted after the producer has finished, or
// until the preview is no longer running. Afterwards the queue is emptied and
// closed (a producer still writing is released), the music stopped, and the
// end picture shown when the preview ran to its end (Running -> Finished).
void preview_play(PreviewQueue& queue, PreviewRunState& run, PreviewScreen& screen,
                  const PreviewPlayback& playback);

}  // namespace corvane
