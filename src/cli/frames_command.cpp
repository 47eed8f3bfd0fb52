// corvane-render frames: the video's frames written as numbered JPEG files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "engine/preflight.h"
#include "support/files.h"
#include "support/unique_handle.h"

namespace corvane::cli {
namespace {

// Deleter for FilePtr; its fclose result is dropped, so the code closes explicitly wherever a
// failed close must be reported.
void close_file(std::FILE* file) { std::fclose(file); }
using FilePtr = UniqueHandle<std::FILE*, &close_file, nullptr>;

// Writes frames first..last (1-based) as frame_NNNNNN.jpg into a folder, or
// one after the other into one raw file, and refuses the frame after `last`,
// which ends the stream.
struct FrameFiles {
    std::string folder;
    FilePtr raw;  // the raw stream, when frames go there
    long long first = 1;
    long long last = 0;  // 0: no end
    // number counts every frame offered, from 1; written counts only those saved.
    long long number = 0;
    long long written = 0;
    std::string error;

    bool take(const unsigned char* data, std::size_t size) {
        // With --first 3 --last 4, frames 1 and 2 are skipped, 3 and 4 are saved, and frame 5
        // returns false to end the stream.
        ++number;
        if (last > 0 && number > last) return false;
        if (number < first) return true;
        if (raw) return take_raw(data, size);
        char name[32];
        // %06lld pads to six digits and grows wider past 999999; 32 bytes hold the prefix, the
        // longest long long and ".jpg".
        std::snprintf(name, sizeof name, "/frame_%06lld.jpg", number);
        const std::string path = folder + name;
        FilePtr file(std::fopen(path.c_str(), "wb"));
        bool ok = file && std::fwrite(data, 1, size, file.get()) == size;
        // Closing through release() catches a failed flush and leaves the handle owning nothing,
        // so it is not closed twice.
        if (file && std::fclose(file.release()) != 0) ok = false;
        if (!ok) {
            // Returning false ends the stream just as passing last does, so this message is what
            // lets run_frames tell a failure apart.
            error = path + ": " + std::strerror(errno);
            return false;
        }
        ++written;
        return true;
    }

    bool take_raw(const unsigned char* data, std::size_t size) {
        if (std::fwrite(data, 1, size, raw.get()) != size) {
            error = std::string("raw frames: ") + std::strerror(errno);
            return false;
        }
        ++written;
        return true;
    }
};

Result<long long> frame_number(const ParsedArgs& args, const char* name, long long fallback) {
    if (!args.has(name)) return fallback;
    // Accepts 1 to 2^30, and the usage error names the option with its dashes.
    Result<int> number = parse_int(args.value(name), 1, 1 << 30, std::string("--") + name);
    if (!number) return number.error();
    return static_cast<long long>(*number);
}

}  // namespace

int run_frames(const ParsedArgs& args) {
    // Equal answers mean both or neither were given; exactly one is required.
    if (args.has("out") == args.has("raw")) return fail(EXIT_USAGE, cli_text("frames needs either --out DIR or --raw FILE"));
    FrameFiles files;
    if (args.has("out")) files.folder = args.value("out");
    Result<long long> first = frame_number(args, "first", 1);
    // --last defaults to 0, which FrameFiles reads as no end.
    Result<long long> last = frame_number(args, "last", 0);
    if (!first) return fail(EXIT_USAGE, first.message());
    if (!last) return fail(EXIT_USAGE, last.message());
    files.first = *first;
    files.last = *last;
    // The range is checked before any session starts or file opens.
    if (files.last > 0 && files.last < files.first) return fail(EXIT_USAGE, cli_text("--last comes before --first"));

    Result<std::unique_ptr<Session>> session = start_session();
    if (!session) return fail(EXIT_FAILED, one_line(session.message()));
    Session& opened = **session;
    if (Status read = open_album(opened, args.positional.front()); !read)
        return fail(EXIT_FAILED, one_line(read.message()));
    // Pictures that cannot be read are left out as the project opens: none left, no frames to write.
    if (opened.album.pictures.empty()) return fail(EXIT_FAILED, NO_PICTURES_MESSAGE);
    Result<VideoPlan> plan = plan_video(opened.album, std::time(nullptr));
    if (!plan) return fail(EXIT_FAILED, plan.message());
    // JPEG files, or the raw pictures the video job hands to the encoder.
    FrameExport frames;
    if (args.has("raw")) {
        // The raw file is opened, and truncated by "wb", only after the album and plan succeed, so
        // a failing project leaves no empty output.
        files.raw.reset(std::fopen(args.value("raw").c_str(), "wb"));
        if (!files.raw) return fail(EXIT_FAILED, args.value("raw") + ": " + std::strerror(errno));
        frames.format = FrameFormat::Yuv420;
    } else {
        if (Status made = make_folders(files.folder); !made) return fail(EXIT_FAILED, made.message());
        frames.format = FrameFormat::Jpeg;
    }
    // The lambda holds files by reference, so files must outlive every use of take.
    frames.take = [&files](const unsigned char* data, std::size_t size) { return files.take(data, size); };
    // A single picture's problem is printed as a one-line warning, not returned as a failure here.
    frames.onProblem = [](const ImageItem&, const Error& problem) { warn(one_line(problem.message)); };

    if (Status made = export_frames(opened.album, opened.fonts, *plan, frames); !made)
        return fail(EXIT_FAILED, made.message());
    // Closing explicitly catches a failed final flush of the raw stream; an earlier write error
    // keeps precedence in the message.
    if (files.raw && std::fclose(files.raw.release()) != 0 && files.error.empty())
        files.error = std::string("raw frames: ") + std::strerror(errno);
    if (!files.error.empty()) return fail(EXIT_FAILED, files.error);
    // Prints the number of frames saved, which is fewer than the plan's when --first or --last
    // trims the range.
    std::printf("%lld\n", files.written);
    return EXIT_OK;
}

}  // namespace corvane::cli
