// GIF import of small files with a large logical screen: a few hundred bytes
// whose frames unfold into whole pictures of the screen's size. Writes every
// frame as the import does and reports the time per frame and the peak
// memory against the bound the frame reader promises.
//
//   gif_import_bench [--side N] [--frames N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <variant>

#include "bench_pictures.h"
#include "engine/gif_import.h"
#include "image/gif_frames.h"

namespace corvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// `frames` frames of one black pixel each, on a `side` x `side` screen.
std::string one_pixel_frames(int side, int frames) {
    std::string gif = "GIF89a";
    auto put16 = [&gif](int value) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    };
    put16(side), put16(side);
    gif += std::string("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
    for (int i = 0; i < frames; ++i) {
        gif += ',';
        put16(i % side), put16(0), put16(1), put16(1);
        gif += std::string("\x00\x02\x02\x44\x01\x00", 6);
    }
    gif += ';';
    return gif;
}

int run(int side, int frames) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gif-import-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder / "screen.gif";
    const std::string bytes = one_pixel_frames(side, frames);
    std::ofstream(path, std::ios::binary) << bytes;

    const double before = peak_rss_mib();
    const auto start = Clock::now();
    auto opened = GifImport::open(path);
    int written = 0;
    std::string outcome = "imported";
    if (auto* refused = std::get_if<GifImport::Refused>(&opened)) {
        outcome = "refused: " + refused->detail;
    } else {
        GifImport& gif = *std::get<std::unique_ptr<GifImport>>(opened);
        GifFrameNames names;
        for (;;) {
            Result<std::optional<std::string>> frame = gif.write_next_frame(folder, names);
            if (!frame) {
                outcome = "failed: " + frame.message();
                break;
            }
            if (!*frame) break;
            ++written;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double bound = static_cast<double>(side) * side * GIF_BYTES_PER_PIXEL / (1 << 20);
    std::printf("%zu-byte GIF, %d x %d screen, %d frames: %s\n", bytes.size(), side, side, frames, outcome.c_str());
    std::printf("frames written %d, %.1f s (%.2f s a frame), peak grew %.0f MiB (bound %.0f MiB)\n", written, seconds,
                written > 0 ? seconds / written : 0.0, peak_rss_mib() - before, bound);
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace corvane::bench

int main(int argc, char** argv) {
    int side = 5000;
    int frames = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--side") == 0) side = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
    }
    return corvane::bench::run(side, frames);
}
