#pragma once
// The preview's player: takes the queued frames and shows one every 40 ms,
// waits for the producer when the queue runs dry, and drives the preview's
// music.
#include <atomic>
#include <functional>

#include "model/preview_display.h"
#include "video/preview_queue.h"

namespace corvane {

inline constexpr int PREVIEW_FRAME_MS = 40;       // one frame time at 25 frames per second
inline constexpr int PREVIEW_WAIT_STEP_MS = 500;  // the waits are counted in these steps
// The waiting picture is 264 pixels wide; a video narrower than that gets
// the blank picture instead once frames flow again.
inline constexpr int PREVIEW_BLANK_MAX_VIDEO_WIDTH = 263;

// The sleep after a frame whose showing took `showMs`: the rest of the frame time.
int preview_sleep_after_show(int showMs);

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
void preview_play(PreviewQueue& queue, PreviewRunState& run, PreviewDisplay& display,
                  const PreviewPlayback& playback);

}  // namespace corvane
