/*
 * Starts the encoder process for one attempt of a job and connects the job to its frame input,
 * either a FIFO made in the staging folder or the process's standard input, and returns an
 * EncoderLink whose end tells the caller what happened. connect_encoder picks the route, and both
 * routes go through start_encoder, which puts the program path in front of the encoder arguments
 * and reports the new pid. FrameWriter then owns the connected descriptor. Its static sinks,
 * reached through the FrameOutput's sinkHandle, apply the stop grace and hand shared frame buffers
 * to a FrameQueue whose thread writes them to the descriptor. close drains that queue before it
 * closes the descriptor.
 */
#include "video/frame_transport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "support/encoding.h"

namespace corvane {
namespace {

// Tag of the error report for failures the job notices itself.
constexpr const char* TAG_JOB = "thread_make_video";

// How often the job looks whether the encoder has opened the named pipe.
constexpr auto CONNECT_POLL = std::chrono::milliseconds(2);

// Builds the argument vector in argv form, with the program first: for example "ffmpeg" and {"-y",
// "out.mp4"} become {"ffmpeg", "-y", "out.mp4"}.
std::vector<std::string> with_program(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return arguments;
}

Result<std::unique_ptr<EncoderRunner>> start_encoder(const EncoderLaunch& launch, const JobStaging& staging,
                                                     const EncoderArgs& args) {
    // The last argument is true only in standard-input mode, which is the one route that later
    // takes the runner's frame pipe.
    auto runner = EncoderRunner::start(with_program(launch.ffmpegPath, encoder_arguments(args)), staging.folder(),
                                       args.input == FrameInput::StandardInput);
    // onStarted runs only when the process started, and before any connection attempt, so the
    // caller learns the pid even when the pipe then fails.
    if (runner && launch.onStarted) launch.onStarted((*runner)->pid(), args.input);
    return runner;
}

// A thread-start error keeps its own message and the default end Failed. Any other start error is
// reported as a failed process creation with its errno. On the named-pipe route that error becomes
// PipeFailed, so the caller may retry on standard input.
EncoderLink failed_start(const Error& error, FrameInput input) {
    EncoderLink link;
    link.input = input;
    if (error.kind == ErrorKind::ThreadStart) {
        link.text = error.message;
    } else {
        link.end = input == FrameInput::NamedPipe ? EncoderLink::End::PipeFailed : EncoderLink::End::Failed;
        link.text = failure_text("CreateProcess()", error.sysErrno);
    }
    return link;
}

EncoderLink by_standard_input(const EncoderLaunch& launch, JobStaging& staging) {
    EncoderArgs args = launch.args;
    args.input = FrameInput::StandardInput;
    auto runner = start_encoder(launch, staging, args);
    if (!runner) return failed_start(runner.error(), args.input);
    EncoderLink link;
    link.input = args.input;
    link.end = EncoderLink::End::Connected;
    // The pipe must be taken before the next line moves the runner out of the Result, because
    // after that move `*runner` no longer points to it.
    link.frames = (*runner)->take_frame_pipe();
    link.runner = std::move(runner).value();
    return link;
}

EncoderLink by_named_pipe(const EncoderLaunch& launch, JobStaging& staging) {
    EncoderLink link;
    link.input = FrameInput::NamedPipe;
    Result<std::string> fifo = staging.make_named_pipe();
    if (!fifo) {
        link.end = EncoderLink::End::PipeFailed;
        link.text = failure_text("CreateNamedPipe", fifo.error().sysErrno);
        return link;
    }
    // The FIFO's name is gone once both ends are open (or the attempt ended).
    struct Removed {
        JobStaging& staging;
        const std::string& path;
        ~Removed() { staging.remove_named_pipe(path); }
    } removed{staging, *fifo};

    EncoderArgs args = launch.args;
    args.input = FrameInput::NamedPipe;
    args.pipePath = *fifo;
    auto runner = start_encoder(launch, staging, args);
    if (!runner) return failed_start(runner.error(), args.input);
    EncoderRunner& encoder = **runner;

    // Opening for writing succeeds once the encoder has opened the pipe for
    // reading; it is retried without blocking so that an encoder that dies
    // first (or a stop) cannot hang the job.
    UniqueFd fd;
    for (;;) {
        // A non-blocking open for writing of a FIFO fails with ENXIO while no reader has it open.
        // That error, and EINTR, mean "try again".
        fd.reset(::open(fifo->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (fd) break;
        const int error = errno;
        // The encoder is killed here, and the code below then waits for it and reports PipeFailed.
        if (error != ENXIO && error != EINTR) {
            // The encoder would wait for a writer forever.
            if (launch.onReport) launch.onReport(TAG_JOB, failure_text("ConnectNamedPipe", error));
            encoder.kill();
            break;
        }
        // A stop before the connection kills the encoder and reaps it. The link carries no runner
        // and no text.
        if (launch.stop && launch.stop->load()) {
            encoder.kill();
            encoder.wait();
            link.end = EncoderLink::End::Stopped;
            return link;
        }
        if (encoder.ended()) {
            if (launch.onReport) launch.onReport(TAG_JOB, failure_text("ConnectNamedPipe", ENXIO));
            break;
        }
        std::this_thread::sleep_for(CONNECT_POLL);
    }
    if (!fd) {
        const std::string text = valid_utf8(encoder.wait().errorText);
        link.end = EncoderLink::End::PipeFailed;
        link.text = text.empty() ? translated(UNKNOWN_ERROR_TEXT) : text;
        return link;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    link.end = EncoderLink::End::Connected;
    link.frames = std::move(fd);
    link.runner = std::move(runner).value();
    return link;
}

}  // namespace

// snprintf truncates to 95 characters. For example, failure_text("ConnectNamedPipe", 6) gives
// "ConnectNamedPipe failed with error 6".
std::string failure_text(const char* what, int code) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed with error %d", what, code);
    return text;
}

EncoderLink connect_encoder(const EncoderLaunch& launch, JobStaging& staging, FrameInput input) {
    return input == FrameInput::NamedPipe ? by_named_pipe(launch, staging) : by_standard_input(launch, staging);
}

// queue_ is declared last, so it is built after fd_. Its writer lambda captures `this` and writes
// each frame whole to fd_.
FrameWriter::FrameWriter(UniqueFd fd, const std::atomic<bool>& stop, std::chrono::milliseconds grace)
    : fd_(std::move(fd)), stop_(stop), grace_(grace), queue_([this](std::span<const std::uint8_t> frame) {
          return write_all(fd_.get(), {reinterpret_cast<const char*>(frame.data()), frame.size()}).ok();
      }) {}

// The sinks are static functions that receive `this` as their handle, so this writer must outlive
// every use of the returned output.
FrameOutput FrameWriter::output(FrameEncoder* encoder) {
    FrameOutput output;
    output.encoder = encoder;
    output.newFrameSink = write_new;
    output.repeatFrameSink = write_repeat;
    output.sinkHandle = this;
    output.runMode = RunMode::Video;
    return output;
}

// The queue is finished before fd_ is reset, because the queue's thread may still be writing to
// that descriptor.
void FrameWriter::close() {
    // Frames the encoder did not take show in how the encoder ends.
    (void)queue_.finish();
    fd_.reset();
}

// The first call that sees the stop records the time, and later calls measure the grace from it.
// With the 500 ms grace, if the stop is first noticed at t, a frame at t+0.3 s is taken and a
// frame at t+0.5 s is refused. The stop is only looked at when a frame arrives.
bool FrameWriter::stop_has_run_out() {
    if (!stop_.load()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!stopSeenSet_) {
        stopSeen_ = now;
        stopSeenSet_ = true;
    }
    return now - stopSeen_ >= grace_;
}

// Refuses every frame once fd_ is closed. A refusal caused by the stop is remembered for
// cut_by_stop.
bool FrameWriter::may_write() {
    if (!fd_) return false;
    if (stop_has_run_out()) {
        cutByStop_ = true;
        return false;
    }
    return true;
}

// frames_ counts only frames the queue accepted. A false push means that an earlier write failed.
bool FrameWriter::write_new(void* handle, const EncodedFrame& frame) {
    auto* writer = static_cast<FrameWriter*>(handle);
    if (!writer->may_write() || !writer->queue_.push(frame.buffer())) return false;
    ++writer->frames_;
    return true;
}

// A repeat of the previous push's buffer adds no bytes to the queue, so runs of still frames do
// not fill it.
bool FrameWriter::write_repeat(void* handle, const EncodedFrame& frame) {
    auto* writer = static_cast<FrameWriter*>(handle);
    if (!writer->may_write() || !writer->queue_.push_repeat(frame.buffer())) return false;
    ++writer->frames_;
    return true;
}

}  // namespace corvane
