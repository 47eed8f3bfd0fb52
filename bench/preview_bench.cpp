// The preview of a long album at full HD: plays it through the engine's
// preview as the window would (every frame decoded, one per frame time) and
// reports the memory it took against its bound and how often the player had
// to wait for the producer.
//
//   preview_bench [--pictures N] [--size WxH] [--pause SECONDS] [--queue-mib M]
#include <turbojpeg.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "bench_pictures.h"
#include "engine/installation_check.h"
#include "engine/preview.h"
#include "image/frame.h"
#include "support/system_info.h"
#include "video/preview_player.h"
#include "video/preview_queue.h"

namespace corvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Shows frames the way the window does, less the painting: each JPEG is
// decoded to pixels, and the player's waits are counted.
class CountingScreen : public PreviewDisplay {
public:
    CountingScreen() : decoder_(tjInitDecompress()) {}
    ~CountingScreen() override { tjDestroy(decoder_); }

    int show_frame(std::span<const std::uint8_t> jpeg) override {
        const auto start = Clock::now();
        int width = 0, height = 0, subsampling = 0, colourspace = 0;
        tjDecompressHeader3(decoder_, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                            &subsampling, &colourspace);
        // Four bytes per pixel to hold the BGRA output, with the buffer reused across frames.
        pixels_.resize(static_cast<std::size_t>(width) * height * 4);
        tjDecompress2(decoder_, jpeg.data(), static_cast<unsigned long>(jpeg.size()), pixels_.data(), width, 0,
                      height, TJPF_BGRA, 0);
        ++framesShown;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        showMsTotal += static_cast<double>(ms);
        // The returned time is whole milliseconds, truncated, so a decode under 1 ms reports 0.
        return static_cast<int>(ms);
    }
    void show_waiting() override {
        // Waits before the first frame are the start wait and do not count as refills.
        if (framesShown > 0) ++refillWaits;
    }
    void show_blank() override {}
    void show_end() override {}
    void start_music() override {}
    void pause_music() override {}
    void resume_music() override {}
    void stop_music() override {}
    bool music_playing() const override { return false; }
    // It really sleeps, so playback runs at the frame rate and the producer has to keep up.
    void sleep_ms(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    int framesShown = 0;
    int refillWaits = 0;
    double showMsTotal = 0;

private:
    tjhandle decoder_;
    std::vector<unsigned char> pixels_;
};

struct Options {
    int pictures = 200;
    int width = 1920;
    int height = 1080;
    float pause = 0.4f;
    // The queue default is converted from bytes to whole MiB.
    int queueMiB = static_cast<int>(PREVIEW_QUEUE_DEFAULT_BYTES >> 20);
};

Options parse(int argc, char** argv) {
    Options options;
    // Arguments are read as name and value pairs. Unknown names are ignored, and a final name
    // without a value is dropped.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--pictures") options.pictures = std::atoi(value);
        else if (name == "--size") std::sscanf(value, "%dx%d", &options.width, &options.height);
        else if (name == "--pause") options.pause = static_cast<float>(std::atof(value));
        else if (name == "--queue-mib") options.queueMiB = std::atoi(value);
    }
    return options;
}

std::string write_picture(const std::string& folder, const char* name, const Frame& picture) {
    const std::string path = folder + "/" + name;
    Result<std::vector<std::uint8_t>> bytes = frame_encode_jpeg(picture);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));
    return path;
}

int run(const Options& options) {
    char folderTemplate[] = "/tmp/corvane-preview-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder.
    const std::string folder = ::mkdtemp(folderTemplate);
    // Two photo-sized sources, decoded and fitted for every picture as in a real album.
    const std::string sources[] = {write_picture(folder, "a.jpg", old_picture(3000, 2000)),
                                   write_picture(folder, "b.jpg", new_picture(2000, 3000))};
    // One animation of each family in turn.
    const int codes[] = {0, 20, 40, 45, 60, 70, 80, 90, 31};

    Album album;
    for (int i = 0; i < options.pictures; ++i) {
        ImageItem item;
        // Pictures alternate between the two sources, and the animations cycle through the nine
        // codes. Picture 10 uses a.jpg with code 20.
        item.path = sources[i % 2];
        // The file name is the text after the last '/'.
        item.fileName = item.path.substr(item.path.rfind('/') + 1);
        item.animationIndex = codes[i % std::size(codes)];
        album.pictures.push_back(item);
    }
    album.settings.videoSizeIndex = 1;
    album.settings.videoWidth = options.width;
    album.settings.videoHeight = options.height;
    album.settings.pauseSeconds = options.pause;
    // The frame count is truncated, not rounded.
    album.settings.pauseFrames = static_cast<int>(options.pause * FRAME_RATE);
    album.settings.musicOn = false;

    FontTable fonts;
    CountingScreen screen;
    // How long the player waits, at the start and on refill, depends on the number of processors.
    const PreviewWaits waits = preview_waits(processor_count());
    Result<VideoPlan> plan = plan_video(album, 0);
    if (!plan) {
        std::fprintf(stderr, "preview_bench: %s\n", plan.message().c_str());
        return 1;
    }

    // preview_ended may arrive on another thread, so the report is set under the mutex and the
    // waiting loop below is woken.
    struct Ending : PreviewObserver {
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<PreviewEnd> report;
        void preview_ended(const PreviewEnd& end) override {
            std::lock_guard lock(mutex);
            report = end;
            ended.notify_all();
        }
    } ending;
    std::size_t peakQueue = 0;
    const auto start = Clock::now();
    Result<std::unique_ptr<PreviewRun>> started = start_preview(album, fonts, *plan, screen, ending, waits,
                                                                static_cast<std::size_t>(options.queueMiB) << 20);
    if (!started) {
        std::fprintf(stderr, "preview_bench: %s\n", started.message().c_str());
        return 1;
    }
    {
        std::unique_lock lock(ending.mutex);
        // The wait returns false on each 100 ms time-out until the report exists, and each
        // time-out samples the queue. peakQueue is therefore the largest sampled value, not
        // necessarily the true maximum.
        while (!ending.ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return ending.report.has_value(); }))
            peakQueue = std::max(peakQueue, (*started)->queued_bytes());
    }
    const PreviewEnd* report = &*ending.report;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double peak = peak_rss_mib();
    // The bound allows 256 MiB over the queue limit; --queue-mib 64 gives a bound of 320 MiB.
    const double bound = options.queueMiB + 256.0;

    std::printf("pictures %d at %dx%d, pause %.2f s, %d processors (start wait %d ms, refill wait %d ms)\n",
                options.pictures, options.width, options.height, options.pause, processor_count(),
                waits.startSteps * PREVIEW_WAIT_STEP_MS, waits.refillSteps * PREVIEW_WAIT_STEP_MS);
    std::printf("frames shown      %d (%.1f ms average to decode)\n", screen.framesShown,
                screen.framesShown ? screen.showMsTotal / screen.framesShown : 0.0);
    std::printf("refill waits      %d\n", screen.refillWaits);
    // The seconds of video follow from the frames shown at FRAME_RATE, for comparison with the
    // wall time.
    std::printf("wall time         %.1f s for %.1f s of video\n", seconds,
                screen.framesShown / static_cast<double>(FRAME_RATE));
    std::printf("queue peak        %.1f MiB of %d MiB\n", peakQueue / 1048576.0, options.queueMiB);
    std::printf("peak RSS          %.1f MiB, bound %.0f MiB (queue + 256 MiB): %s\n", peak, bound,
                peak <= bound ? "within" : "EXCEEDED");
    std::printf("frames skipped    %d, run %s\n", report->framesSkipped, report->finished ? "finished" : "cut short");
    std::string cleanup = "rm -rf '" + folder + "'";
    (void)std::system(cleanup.c_str());
    // Success needs both a peak within the bound and a preview that finished rather than one cut
    // short.
    return peak <= bound && report->finished ? 0 : 1;
}

}  // namespace
}  // namespace corvane::bench

int main(int argc, char** argv) {
    // The image library is started before any picture is made, and `library` keeps it alive for
    // the whole run.
    auto library = corvane::start_image_library();
    if (!library) {
        std::fprintf(stderr, "preview_bench: %s\n", library.message().c_str());
        return 1;
    }
    return corvane::bench::run(corvane::bench::parse(argc, argv));
}
