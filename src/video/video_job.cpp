#include "video/video_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "support/encoding.h"
#include "support/files.h"
#include "support/numbers.h"
#include "support/text.h"
#include "support/unique_fd.h"
#include "video/encoder_runner.h"
#include "video/output_name.h"
#include "video/sequencer.h"

namespace corvane {

static_assert(std::atomic<bool>::is_always_lock_free, "request_stop must be usable in a signal handler");

namespace {

// Tags of the error report, one per place a failure is noticed.
constexpr const char* TAG_JOB = "thread_make_video";
constexpr const char* TAG_NAMED_PIPE_RUNNER = "thread_run_ffmpeg_by_named_pipe";

constexpr const char* UNKNOWN_ERROR_TEXT = "未知错误";
constexpr const char* ENCODER_FAILED_FORMAT =
    "生成视频时发生错误：\n\n%s\n\n解决方案有：\n\n1. 点击【生成视频】按钮时，将视频保存到D盘或E盘。\n"
    "2. 以【管理员身份】运行本软件。\n\n如果问题依然存在，请进入官网联系我们的客服。";
constexpr const char* ENCODER_SILENT_MESSAGE =
    "生成视频时发生错误，可能是电脑当前可用内存不足造成的。\n\n"
    "可以通过关闭部分其他软件窗口释放内存来解决这个问题，也可以进入官网联系我们的客服。";

// Numbers of the scratch names in the temporary folder.
constexpr int PIPE_NUMBER_MIN = 1;
constexpr int PIPE_NUMBER_MAX = 1000;
constexpr int COPY_NUMBER_MIN = 10000;
constexpr int COPY_NUMBER_MAX = 30000;
constexpr int NAME_DRAWS = 1000;  // draws before a folder counts as full

// How often the job looks whether the encoder has opened the named pipe.
constexpr auto CONNECT_POLL = std::chrono::milliseconds(2);

std::string failure_text(const char* what, int code) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed with error %d", what, code);
    return text;
}

// Creates a new entry "<folder>/<prefix><number><suffix>" with `create(path)`,
// which returns 0 or an errno value; draws another number while the name is
// taken. The error is the last errno value.
template <typename Create>
Result<std::string> create_free_name(const std::string& folder, const char* prefix, int min, int max,
                                     const std::string& suffix, Create create) {
    int error = EEXIST;
    for (int draw = 0; draw < NAME_DRAWS && error == EEXIST; ++draw) {
        std::string name = prefix + std::to_string(random_between(min, max)) + suffix;
        error = create(folder + "/" + name);
        if (error == 0) return name;
    }
    return Error{ErrorKind::Io, std::strerror(error), error};
}

// The extension the logo copy keeps: the file's own when it is plain letters
// and digits, so that the name is safe inside the encoder's filter text.
std::string logo_copy_extension(const std::string& logoPath) {
    std::string extension(file_extension(logoPath));
    if (extension.empty()) return "png";
    for (unsigned char c : extension)
        if (!std::isalnum(c)) return "png";
    return extension;
}

// Copies `from` to the new file `to`; returns 0 or an errno value (EEXIST
// when `to` exists). A copy that fails halfway is removed.
int copy_file_to_new(const std::string& from, const std::string& to) {
    UniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source) return errno == EEXIST ? EIO : errno;
    Result<std::string> bytes = read_all(source.get(), static_cast<std::size_t>(-1));
    if (!bytes) return bytes.error().sysErrno;
    UniqueFd target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!target) return errno;
    if (Status written = write_all(target.get(), *bytes); !written) {
        ::unlink(to.c_str());
        return written.error().sysErrno;
    }
    return 0;
}

std::string absolute_path(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

std::vector<std::string> with_program(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return arguments;
}

}  // namespace

std::string encoder_failure_message(const std::string& errorText) {
    const std::string text(trim_right(valid_utf8(errorText)));
    if (text.empty()) return ENCODER_SILENT_MESSAGE;
    std::vector<char> message(std::strlen(ENCODER_FAILED_FORMAT) + text.size() + 1);
    std::snprintf(message.data(), message.size(), ENCODER_FAILED_FORMAT, text.c_str());
    return message.data();
}

// The files the encoder reads besides the frames, under names the job chose
// in the temporary folder; removed with the job.
struct VideoJob::Inputs {
    std::string folder;
    std::string logoName;
    std::vector<std::string> musicNames;

    ~Inputs() {
        if (!logoName.empty()) ::unlink((folder + "/" + logoName).c_str());
        for (const std::string& name : musicNames) ::unlink((folder + "/" + name).c_str());
    }

    Status copy_logo(const std::string& logoPath) {
        Result<std::string> name =
            create_free_name(folder, "temp_", COPY_NUMBER_MIN, COPY_NUMBER_MAX, "." + logo_copy_extension(logoPath),
                             [&](const std::string& path) { return copy_file_to_new(logoPath, path); });
        if (!name) return Error{ErrorKind::Io, LOGO_COPY_FAILED_MESSAGE, name.error().sysErrno};
        logoName = *name;
        return {};
    }

    // The music files are linked, not copied: the encoder reads them through
    // names that cannot break its list of files.
    Status link_music(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            const std::string target = absolute_path(path);
            Result<std::string> name = create_free_name(
                folder, "temp_", COPY_NUMBER_MIN, COPY_NUMBER_MAX, ".mp3", [&](const std::string& link) {
                    return ::symlink(target.c_str(), link.c_str()) == 0 ? 0 : errno;
                });
            if (!name) return Error{ErrorKind::Io, folder + ": " + name.message(), name.error().sysErrno};
            musicNames.push_back(*name);
        }
        return {};
    }
};

// The write end of the frame pipe as the frame stream's sink.
class VideoJob::FramePipe {
public:
    explicit FramePipe(UniqueFd fd) : fd_(std::move(fd)) {}

    FrameOutput output(FrameEncoder* encoder) {
        FrameOutput output;
        output.encoder = encoder;
        output.newFrameSink = write;
        output.repeatFrameSink = write;
        output.sinkHandle = this;
        output.runMode = RUN_MODE_VIDEO;
        return output;
    }
    long long frames() const { return frames_; }
    // The encoder sees the end of its input.
    void close() { fd_.reset(); }

private:
    static bool write(void* handle, const unsigned char* data, std::size_t size) {
        auto* pipe = static_cast<FramePipe*>(handle);
        if (!pipe->fd_ || !write_all(pipe->fd_.get(), {reinterpret_cast<const char*>(data), size})) return false;
        ++pipe->frames_;
        return true;
    }

    UniqueFd fd_;
    long long frames_ = 0;
};

struct VideoJob::Attempt {
    enum class End {
        Encoded,        // the encoder finished its file
        PipeFailed,     // the named pipe did not work: try again on standard input
        NothingMade,    // stopped before the first frame
        Failed,
    };
    End end = End::Failed;
    std::string text;  // PipeFailed: the report; Failed: the message
};

VideoJob::VideoJob(VideoJobSpec spec, VideoJobObserver& observer, EncoderModeMemory& mode)
    : spec_(std::move(spec)), observer_(observer), mode_(mode) {}

Result<std::unique_ptr<VideoJob>> VideoJob::start(VideoJobSpec spec, VideoJobObserver& observer,
                                                  EncoderModeMemory& mode) {
    std::unique_ptr<VideoJob> job(new VideoJob(std::move(spec), observer, mode));
    const ProjectSettings& settings = job->spec_.album->settings;
    job->inputs_ = std::make_unique<Inputs>();
    job->inputs_->folder = job->spec_.tempDir;
    if (settings.logo && !settings.logo_path.empty()) {
        if (Status copied = job->inputs_->copy_logo(settings.logo_path); !copied) return copied.error();
    }
    const MusicList& music = job->spec_.album->music;
    if (settings.bgsound && music.size() > 0) {
        if (Status linked = job->inputs_->link_music(music.bgsound_items); !linked) return linked.error();
    }
    job->partialPath_ = partial_video_path(job->spec_.outputPath);
    try {
        job->thread_ = std::thread(&VideoJob::run, job.get());
    } catch (const std::system_error& failure) {
        return Error{ErrorKind::ThreadStart, THREAD_START_FAILED_MESSAGE, failure.code().value()};
    }
    return job;
}

VideoJob::~VideoJob() {
    request_stop();
    wait();
}

void VideoJob::wait() {
    if (thread_.joinable()) thread_.join();
}

void VideoJob::run() {
    Attempt attempt = make_video();
    if (attempt.end != Attempt::End::Encoded) ::unlink(partialPath_.c_str());
    report_end(attempt);
    inputs_.reset();
}

VideoJob::Attempt VideoJob::make_video() {
    for (;;) {
        if (mode_.use_stdin_mode()) return stdin_attempt();
        Attempt attempt = named_pipe_attempt();
        if (attempt.end != Attempt::End::PipeFailed) return attempt;
        // A stopped job is not made again; no frame had reached the encoder.
        if (stop_.load()) return {Attempt::End::NothingMade, {}};
        observer_.problem_reported(TAG_NAMED_PIPE_RUNNER, attempt.text);
        mode_.switch_to_stdin_mode();
    }
}

void VideoJob::report_end(const Attempt& attempt) {
    const std::string& output = spec_.outputPath;
    switch (attempt.end) {
        case Attempt::End::Encoded:
            if (::rename(partialPath_.c_str(), output.c_str()) != 0) {
                const int error = errno;
                ::unlink(partialPath_.c_str());
                observer_.job_failed(encoder_failure_message(output + ": " + std::strerror(error)));
            } else if (stop_.load()) {
                observer_.job_stopped(output, true);
            } else {
                observer_.job_done(output);
            }
            return;
        case Attempt::End::NothingMade: observer_.job_stopped(output, false); return;
        case Attempt::End::PipeFailed:  // make_video never returns it
        case Attempt::End::Failed: observer_.job_failed(attempt.text); return;
    }
}

EncoderArgs VideoJob::encoder_args(FrameInput input) const {
    const ProjectSettings& settings = spec_.album->settings;
    EncoderArgs args;
    args.input = input;
    args.musicNames = inputs_->musicNames;
    args.sampleRate = encoder_sample_rate(spec_.mp3SampleRate);
    args.width = settings.videoWidth;
    args.height = settings.videoHeight;
    args.durationText = spec_.durationText;
    args.logoName = inputs_->logoName;
    args.logoLocation = settings.logo_location;
    args.outputPath = partialPath_;
    return args;
}

std::string VideoJob::encoder_text(const EncoderOutcome& outcome) const {
    std::string text = valid_utf8(outcome.errorText);
    for (std::size_t at = 0; (at = text.find(partialPath_, at)) != std::string::npos; at += spec_.outputPath.size())
        text.replace(at, partialPath_.size(), spec_.outputPath);
    return text;
}

VideoJob::Attempt VideoJob::named_pipe_attempt() {
    using End = Attempt::End;
    std::string fifoPath;
    Result<std::string> fifoName =
        create_free_name(spec_.tempDir, "v", PIPE_NUMBER_MIN, PIPE_NUMBER_MAX, "", [](const std::string& path) {
            return ::mkfifo(path.c_str(), 0600) == 0 ? 0 : errno;
        });
    if (!fifoName) return {End::PipeFailed, failure_text("CreateNamedPipe", fifoName.error().sysErrno)};
    fifoPath = spec_.tempDir + "/" + *fifoName;
    struct Unlinked {
        const std::string& path;
        ~Unlinked() { ::unlink(path.c_str()); }
    } fifoRemoved{fifoPath};

    EncoderArgs args = encoder_args(FrameInput::NamedPipe);
    args.pipePath = fifoPath;
    auto runner = EncoderRunner::start(with_program(spec_.ffmpegPath, encoder_arguments(args)), spec_.tempDir, false);
    if (!runner) {
        if (runner.kind() == ErrorKind::ThreadStart) return {End::Failed, runner.message()};
        return {End::PipeFailed, failure_text("CreateProcess()", runner.error().sysErrno)};
    }
    observer_.encoder_started((*runner)->pid(), FrameInput::NamedPipe);

    // Opening for writing succeeds once the encoder has opened the pipe for
    // reading; it is retried without blocking so that an encoder that dies
    // first (or a stop) cannot hang the job.
    UniqueFd fd;
    for (;;) {
        fd.reset(::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (fd) break;
        const int error = errno;
        if (error != ENXIO && error != EINTR) {
            // The encoder would wait for a writer forever.
            observer_.problem_reported(TAG_JOB, failure_text("ConnectNamedPipe", error));
            (*runner)->kill();
            break;
        }
        if (stop_.load()) {
            (*runner)->kill();
            (*runner)->wait();
            return {End::NothingMade, {}};
        }
        if ((*runner)->ended()) {
            observer_.problem_reported(TAG_JOB, failure_text("ConnectNamedPipe", ENXIO));
            break;
        }
        std::this_thread::sleep_for(CONNECT_POLL);
    }
    if (!fd) {
        const std::string text = encoder_text((*runner)->wait());
        return {End::PipeFailed, text.empty() ? UNKNOWN_ERROR_TEXT : text};
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    FramePipe pipe(std::move(fd));
    return stream_frames(**runner, pipe, FrameInput::NamedPipe);
}

VideoJob::Attempt VideoJob::stdin_attempt() {
    auto runner = EncoderRunner::start(with_program(spec_.ffmpegPath, encoder_arguments(encoder_args(
                                                                          FrameInput::StandardInput))),
                                       spec_.tempDir, true);
    if (!runner) {
        if (runner.kind() == ErrorKind::ThreadStart) return {Attempt::End::Failed, runner.message()};
        return {Attempt::End::Failed, failure_text("CreateProcess()", runner.error().sysErrno)};
    }
    observer_.encoder_started((*runner)->pid(), FrameInput::StandardInput);
    FramePipe pipe((*runner)->take_frame_pipe());
    return stream_frames(**runner, pipe, FrameInput::StandardInput);
}

VideoJob::Attempt VideoJob::stream_frames(EncoderRunner& runner, FramePipe& pipe, FrameInput input) {
    using End = Attempt::End;
    const FrameOutput output = pipe.output(spec_.frameEncoder);
    FrameStream stream;
    stream.settings = &spec_.album->settings;
    stream.fonts = spec_.fonts;
    stream.output = &output;
    stream.onProblem = [this](const ImageItem& item, const Error& problem) {
        observer_.picture_problem(item, problem);
    };
    StreamControl control;
    control.limit = spec_.pictureLimit;
    control.stopRequested = [this] { return stop_.load(); };
    control.onPicture = [this](int n) { observer_.picture_started(n, spec_.pictureLimit); };

    Result<StreamEnd> streamed = sequence_album(stream, spec_.album->pictures, control);
    pipe.close();
    if (!streamed) {
        // The album cannot be drawn: the encoder must not finalise a video that lacks it.
        runner.kill();
        runner.wait();
        return {End::Failed, streamed.message()};
    }
    const EncoderOutcome& outcome = runner.wait();
    if (outcome.status.success()) return {End::Encoded, {}};
    if (stop_.load() && pipe.frames() == 0) return {End::NothingMade, {}};
    const std::string text = encoder_text(outcome);
    if (input == FrameInput::NamedPipe && !stop_.load())
        return {End::PipeFailed, text.empty() ? UNKNOWN_ERROR_TEXT : text};
    return {End::Failed, encoder_failure_message(text)};
}

}  // namespace corvane
