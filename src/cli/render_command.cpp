// corvane-render render: the album's video, made as the desktop program's
// generate command makes it.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>

#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/session.h"

namespace corvane::cli {
namespace {

// Exit status for a job stopped by a signal, distinct from 0, 1 and 2.
constexpr int EXIT_STOPPED = 3;
// The number of characters between the bar's brackets.
constexpr int PROGRESS_BAR_WIDTH = 30;

// The job a signal stops; its stop request is a lock-free atomic store.
std::atomic<VideoRun*> interruptible_job{nullptr};
// Signals seen since the program started; it is never reset, so only the first signal of the
// process asks for a clean stop.
std::atomic<int> interrupts{0};

// The first SIGINT, SIGTERM or SIGHUP stops the job cleanly; a second one
// ends the program at once, the job's encoder and files gone with it.
void stop_on_signal(int signal) {
    // fetch_add returns the earlier count, so only the first signal enters here. With no job
    // registered, that signal is counted and otherwise ignored.
    if (interrupts.fetch_add(1) == 0) {
        if (VideoRun* job = interruptible_job.load()) job->request_stop();
        return;
    }
    // _exit skips destructors and atexit handlers; the status is 128 plus the signal number, e.g.
    // 130 for SIGINT (2).
    VideoRun::abandon_all();
    ::_exit(128 + signal);
}

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// While an instance lives, the job is registered and stop_on_signal handles the three signals; the
// destructor puts back each earlier action and clears the job. run_render scopes it to the wait,
// so outside it the earlier handling applies.
class SignalsStopJob {
public:
    explicit SignalsStopJob(VideoRun& job) {
        interruptible_job.store(&job);
        // Zero-initialised, so sa_flags is 0 and no signal is blocked during the handler beyond
        // the one being handled.
        struct sigaction action {};
        action.sa_handler = stop_on_signal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i) ::sigaction(STOP_SIGNALS[i], &action, &previous_[i]);
    }
    ~SignalsStopJob() {
        for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i) ::sigaction(STOP_SIGNALS[i], &previous_[i], nullptr);
        interruptible_job.store(nullptr);
    }
    SignalsStopJob(const SignalsStopJob&) = delete;
    SignalsStopJob& operator=(const SignalsStopJob&) = delete;

private:
    // The earlier action of each signal, at the same index as STOP_SIGNALS.
    struct sigaction previous_[std::size(STOP_SIGNALS)] {};
};

// Prints the job's progress to stderr: a bar redrawn in place on a terminal,
// one line per picture otherwise. The outcome is kept for the exit status.
class RenderReport : public VideoRunObserver {
public:
    // Stays EXIT_FAILED unless job_done or job_stopped runs.
    int exitStatus = EXIT_FAILED;

    void picture_started(int n, int pictureLimit) override {
        const std::string text = picture_progress_text(n, pictureLimit);
        if (!terminal_) {
            std::fprintf(stderr, "%s\n", text.c_str());
            return;
        }
        // n is the picture just started, so n - 1 pictures are done: n = 6 of 10 gives 5 * 30 / 10
        // = 15 '#' and 15 '-'. A limit of 0 gives an empty bar.
        const int filled = pictureLimit > 0 ? (n - 1) * PROGRESS_BAR_WIDTH / pictureLimit : 0;
        // The leading '\r' lets the next draw overwrite this one; no newline is written until
        // end_bar.
        std::fprintf(stderr, "\r[%s%s] %s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(PROGRESS_BAR_WIDTH - filled), '-').c_str(), text.c_str());
        barShown_ = true;
    }

    void job_done(const std::string& outputPath) override {
        end_bar();
        // The output path goes to stdout, every message to stderr.
        std::printf("%s\n", outputPath.c_str());
        exitStatus = EXIT_OK;
    }

    void job_stopped(const std::string& outputPath, bool written) override {
        end_bar();
        // The path is printed only when part of the video was written.
        if (written) {
            warn(cli_text_with("stopped; the video made so far is %s", {outputPath}));
            std::printf("%s\n", outputPath.c_str());
        } else {
            warn(cli_text("stopped before the first picture; no video was written"));
        }
        exitStatus = EXIT_STOPPED;
    }

    void job_failed(const std::string& message) override {
        end_bar();
        fail(EXIT_FAILED, message);
        exitStatus = EXIT_FAILED;
    }

    void picture_problem(const ImageItem&, const Error& problem) override {
        // The bar's line is ended first so the warning does not land on it.
        end_bar();
        warn(one_line(problem.message));
    }

    void problem_reported(const std::string& tag, const std::string& text) override {
        end_bar();
        warn(tag + ": " + one_line(text));
    }

private:
    void end_bar() {
        if (barShown_) std::fputc('\n', stderr);
        barShown_ = false;
    }

    // Decided once, when the report is constructed.
    bool terminal_ = ::isatty(STDERR_FILENO) == 1;
    bool barShown_ = false;
};

// The output file: "-o FILE" among the positional words, or --out FILE.
std::optional<std::string> output_argument(const ParsedArgs& args, std::string& albumPath) {
    // --out is read first; any "-o FILE" among the positional words then replaces it, the last one
    // winning. A trailing "-o" with no file after it counts as an ordinary word.
    std::optional<std::string> output;
    if (args.has("out")) output = args.value("out");
    std::vector<std::string> rest;
    const std::vector<std::string>& words = args.positional;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-o" && i + 1 < words.size())
            output = words[++i];
        else
            rest.push_back(words[i]);
    }
    // Anything other than exactly one remaining word gives none and leaves albumPath untouched.
    if (rest.size() != 1) return std::nullopt;
    albumPath = rest.front();
    return output;
}

Status apply_overrides(const ParsedArgs& args, Session& session) {
    ProjectSettings& settings = session.album.settings;
    // Only options that were given change the settings read from the project.
    if (args.has("size")) {
        std::optional<VideoSize> size = parse_size_text(args.value("size"));
        if (!size || !is_usable_video_size(*size))
            return Error{ErrorKind::Usage, cli_text_with("--size must be an even WIDTHxHEIGHT the size list accepts, "
                                                         "not \"%s\"",
                                                         {args.value("size")})};
        set_video_size(session, *size);
    }
    if (args.has("fill")) {
        const std::string fill = args.value("fill");
        if (fill != "white" && fill != "black" && fill != "blur")
            return Error{ErrorKind::Usage, cli_text("--fill must be white, black or blur")};
        // A blurred fill still flattens transparency onto white, as the preference does.
        settings.fillColor = fill == "black" ? "#000000" : "#ffffff";
        settings.blurredFill = fill == "blur";
    }
    return Status::success();
}

}  // namespace

int run_render(const ParsedArgs& args) {
    std::string albumPath;
    std::optional<std::string> output = output_argument(args, albumPath);
    // Argument checks come before a session is started, so usage errors cost nothing; the album
    // path is checked first.
    if (albumPath.empty()) return fail(EXIT_USAGE, cli_text("render needs one ALBUM.dat"));
    if (!output || output->empty()) return fail(EXIT_USAGE, cli_text("render needs -o OUT.mp4"));
    // The output file is checked before any project work begins.
    if (Status usable = check_video_file(*output); !usable) return fail(usable.error());

    Result<std::unique_ptr<Session>> started = start_session(/*withEncoder=*/true);
    if (!started) return fail(EXIT_FAILED, one_line(started.message()));
    Session& session = **started;
    if (Status opened = open_album(session, albumPath); !opened) return fail(EXIT_FAILED, one_line(opened.message()));
    if (Status applied = apply_overrides(args, session); !applied) return fail(applied.error());
    // The plan is checked against the album as it stands after the overrides, with the current
    // time passed in.
    const Preflight checked = prepare_video(session.album, std::time(nullptr));
    if (!checked.passed()) return fail(EXIT_FAILED, one_line(checked.refusal->message));
    // Chosen before the job starts.
    if (args.has("stdin-mode")) send_frames_through_stdin(session);

    RenderReport report;
    // The report's methods are called on the job's worker thread while wait blocks here.
    Result<std::unique_ptr<VideoRun>> job = start_video(session, checked.plan, video_file_path(*output), report);
    if (!job) return fail(job.error());
    {
        SignalsStopJob signals(**job);
        (*job)->wait();
    }
    return report.exitStatus;
}

}  // namespace corvane::cli
