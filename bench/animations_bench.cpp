// One transition per animation family at 1920 x 1080 between two real-looking
// pictures, every frame converted to yuv420p as for a video job and then
// dropped. The encode_only floor converts the same number of frames of one
// picture alone, so transition - floor is what composing the frames costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

#include "bench_pictures.h"

using namespace corvane;

namespace {

constexpr int W = 1920;
constexpr int H = 1080;

void report_frames(benchmark::State& state, int frames) {
    state.counters["frames"] = frames;
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void transition(benchmark::State& state, int code) {
    const Frame canvas = bench::new_picture(W, H);
    const Frame old = bench::old_picture(W, H);
    int frames = 0;
    bench::FrameTally tally;
    for (auto _ : state) {
        state.PauseTiming();
        // The generator consumes its old frame and may draw on it: a fresh copy every time.
        Frame prev = old.clone();
        tally.frames = 0;
        state.ResumeTiming();
        if (bench::run_transition(code, W, H, canvas, std::move(prev), tally).empty())
            state.SkipWithError("the transition failed");
        frames = tally.frames;
    }
    report_frames(state, frames);
}

void encode_only(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const Frame picture = bench::new_picture(W, H);
    bench::YuvEncoder yuv;
    FrameOutput output;
    output.encoder = &yuv;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) benchmark::DoNotOptimize(encode_frame(picture, output)->size());
    }
    report_frames(state, frames);
}

}  // namespace

// One row per transition measured: a family's cheapest and dearest variants.
struct Transition {
    const char* name;
    int code;
};

const Transition TRANSITIONS[] = {
    // Edge and centre wipes: an accumulating edge, the centred box, the closing window with its tail.
    {"edge_wipe/21", 21},
    {"edge_wipe/18", 18},
    {"edge_wipe/3", 3},
    // Growing and shrinking pictures: growing from the centre, shrinking in place, moving then growing.
    {"grow_shrink/17", 17},
    {"grow_shrink/66", 66},
    {"grow_shrink/89", 89},
    // Shaped reveals: the opening circle on the accumulating canvas, the closing X on fresh frames.
    {"shaped_reveal/25", 25},
    {"shaped_reveal/58", 58},
    // Clock sweeps: one slice a frame, and the windmill's four.
    {"clock_sweep/34", 34},
    {"clock_sweep/57", 57},
    // Patterned wipes: up to 20 stripes a frame, the fan, the scan out on fresh frames.
    {"patterned_wipe/41", 41},
    {"patterned_wipe/77", 77},
    {"patterned_wipe/65", 65},
    // Zooms, rotations, flips, fade: the cross-fade, a full-frame resize per step, the spin, the perspective warp.
    {"zoom_rotate_flip/31", 31},
    {"zoom_rotate_flip/0", 0},
    {"zoom_rotate_flip/45", 45},
    {"zoom_rotate_flip/60", 60},
    // Slides, drags, flights and doors: the push on a repainted canvas, the flying quarters, the opening doors.
    {"slide_door/27", 27},
    {"slide_door/39", 39},
    {"slide_door/95", 95},
};

int main(int argc, char** argv) {
    Result<ImageLibrary> library = ImageLibrary::start();
    if (!library) {
        std::fprintf(stderr, "%s\n", library.message().c_str());
        return 1;
    }
    // Process CPU time: the image library works on several threads, and the machine may be busy.
    for (int frames : {16, 18}) {
        benchmark::RegisterBenchmark("encode_only", encode_only)
            ->Arg(frames)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    for (const Transition& t : TRANSITIONS) {
        benchmark::RegisterBenchmark(t.name, transition, t.code)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
