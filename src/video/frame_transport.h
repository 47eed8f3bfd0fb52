#pragma once
// How the frames of a video job reach the encoder: through a named pipe
// (FIFO) the encoder opens as its input, or on its standard input. The named
// pipe is tried first until it fails once; from then on, for the rest of the
// run, every job uses standard input.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animations/composition.h"
#include "support/unique_fd.h"
#include "support/language.h"
#include "video/encoder_args.h"
#include "video/encoder_runner.h"
#include "video/frame_queue.h"
#include "video/job_staging.h"

namespace corvane {

// How frames reach the encoder during one run of the program: the named pipe
// until it has failed once, standard input from then on.
class EncoderModeMemory {
public:
    bool use_stdin_mode() const { return useStdinMode_.load(); }
    void switch_to_stdin_mode() { useStdinMode_.store(true); }

private:
    std::atomic<bool> useStdinMode_{false};
};

// An encoder started for one attempt of a job, and the end its frames go in.
struct EncoderLink {
    enum class End {
        Connected,   // frames may be written to `frames`
        PipeFailed,  // the named pipe did not work: `text` is the report; try standard input
        Stopped,     // a stop came before the encoder took any frame
        Failed,      // `text` is the message
    };
    End end = End::Failed;
    FrameInput input = FrameInput::NamedPipe;
    std::unique_ptr<EncoderRunner> runner;
    UniqueFd frames;
    std::string text;
};

struct EncoderLaunch {
    std::string ffmpegPath;
    EncoderArgs args;  // without the frame input's part: connect_encoder fills it
    const std::atomic<bool>* stop = nullptr;
    // The encoder's process has started.
    std::function<void(pid_t, FrameInput)> onStarted;
    // A failure handled here (the encoder never opened the pipe), with its report tag.
    std::function<void(const std::string& tag, const std::string& text)> onReport;
};

// Starts the encoder reading frames as `input` says, working in the
// staging's folder, and connects to it.
EncoderLink connect_encoder(const EncoderLaunch& launch, JobStaging& staging, FrameInput input);

// The report of an encoder that failed without a word.
inline constexpr const char* UNKNOWN_ERROR_TEXT = N_("未知错误");

// "<what> failed with error <code>", the report text of a failed system call.
std::string failure_text(const char* what, int code);

// The frame sinks of a video job over the encoder's input. A stop is honoured
// between frames as well as between pictures: once asked to stop, the writer
// still takes frames for `grace` (so that a picture nearly done is finished),
// then refuses the rest, so that the video ends on a whole frame soon after.
// Frames are written by a queue's own thread, so the stream draws the next
// frames while the encoder takes the earlier ones.
class FrameWriter {
public:
    static constexpr std::chrono::milliseconds STOP_GRACE{500};

    FrameWriter(UniqueFd fd, const std::atomic<bool>& stop, std::chrono::milliseconds grace = STOP_GRACE);

    // `encoder` turns frames into what the encoder reads; null: JPEG. Not owned.
    FrameOutput output(FrameEncoder* encoder);
    long long frames() const { return frames_; }
    // True when a frame was refused because of a stop.
    bool cut_by_stop() const { return cutByStop_; }
    // Every queued frame is written, then the encoder sees the end of its input.
    void close();

private:
    static bool write_new(void* handle, const EncodedFrame& frame);
    static bool write_repeat(void* handle, const EncodedFrame& frame);
    bool may_write();
    bool stop_has_run_out();

    UniqueFd fd_;
    const std::atomic<bool>& stop_;
    std::chrono::milliseconds grace_;
    std::chrono::steady_clock::time_point stopSeen_{};
    bool stopSeenSet_ = false;
    bool cutByStop_ = false;
    long long frames_ = 0;
    FrameQueue queue_;  // last: its thread writes to fd_ until it is finished
};

}  // namespace corvane
