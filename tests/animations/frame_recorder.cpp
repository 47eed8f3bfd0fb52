/*
 * Implements the test helpers declared in the header. A recorder plugs into the animation runner's
 * frame output, encodes each frame losslessly as binary PPM, and stores the bytes with a flag that
 * separates new frames from repeated ones. Around it sit image builders and pixel probes over the
 * image library's wands, plus wrappers that either run a code to its final frame or only count its
 * frames. A global test environment starts the image library before any test runs and releases it
 * after all of them.
 */
#include "frame_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <ostream>

namespace corvane::testing {

namespace {

// Frames as binary PPM pictures: exact pixels, so that probes see the
// composition and not a lossy encoder's blur around sharp edges.
class ExactEncoder final : public FrameEncoder {
public:
    // Writes a P6 header with a maximum value of 255, then three bytes per pixel, row by row,
    // dropping alpha; a 2 x 1 frame gives "P6\n2 1\n255\n" followed by six bytes.
    Result<EncodedFrame> encode(const Frame& frame) override {
        const std::string header =
            "P6\n" + std::to_string(frame.width()) + " " + std::to_string(frame.height()) + "\n255\n";
        std::vector<unsigned char> bytes(header.begin(), header.end());
        // Reserving after construction keeps the header bytes and adds room for every pixel.
        bytes.reserve(header.size() + static_cast<std::size_t>(frame.width()) * frame.height() * 3);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const Rgba p = frame.pixel(x, y);
                bytes.insert(bytes.end(), {p.r, p.g, p.b});
            }
        }
        return EncodedFrame(std::move(bytes));
    }
};

// The encoder holds no state, so every recorder can point at this one instance.
ExactEncoder exact_encoder;

}  // namespace

// The handle is this recorder, which the static sinks cast back, so the recorder must outlive any
// run that writes through the returned output.
FrameOutput FrameRecorder::output(RunMode runMode) {
    FrameOutput out;
    out.encoder = &exact_encoder;
    out.newFrameSink = record_new;
    out.repeatFrameSink = record_repeat;
    out.sinkHandle = this;
    out.runMode = runMode;
    return out;
}

int FrameRecorder::newCount() const {
    int count = 0;
    for (const RecordedFrame& frame : frames) count += frame.repeat ? 0 : 1;
    return count;
}

// Every recorded frame that is not new counts as a repeat.
int FrameRecorder::repeatCount() const { return static_cast<int>(frames.size()) - newCount(); }

bool FrameRecorder::record_new(void* handle, const EncodedFrame& frame) {
    return static_cast<FrameRecorder*>(handle)->record(false, frame);
}

bool FrameRecorder::record_repeat(void* handle, const EncodedFrame& frame) {
    return static_cast<FrameRecorder*>(handle)->record(true, frame);
}

bool FrameRecorder::record(bool repeat, const EncodedFrame& frame) {
    // A failAt_ of -1 records everything; with failAt_ = 3, frames 0 to 2 are stored and every
    // later call returns false without storing.
    if (failAt_ >= 0 && static_cast<int>(frames.size()) >= failAt_) return false;
    frames.push_back({repeat, std::vector<std::uint8_t>(frame.data(), frame.data() + frame.size())});
    return true;
}

MagickWandPtr solid_image(int width, int height, const char* colour) {
    return std::move(wand_new_canvas(width, height, colour)).value();
}

MagickWandPtr pixel_image(int width, int height, const std::function<Rgb(int x, int y)>& colour_at) {
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = colour_at(x, y);
            pixels.insert(pixels.end(), {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                                         static_cast<unsigned char>(colour.b)});
        }
    }
    MagickWandPtr wand = solid_image(width, height, "#000000");
    // The black canvas gives the wand its W x H size before the packed 8-bit RGB bytes overwrite
    // it; channel values are cast to unsigned char, so any outside 0 to 255 wrap.
    MagickImportImagePixels(wand.get(), 0, 0, width, height, "RGB", CharPixel, pixels.data());
    return wand;
}

MagickWandPtr red_to_yellow(int width, int height) {
    // Integer green: with W = 64, x = 32 gives 129 and x = 63 gives 255; a width of 1 avoids
    // dividing by zero.
    return pixel_image(width, height, [&](int x, int) { return Rgb{255, width > 1 ? 255 * x / (width - 1) : 0, 0}; });
}

MagickWandPtr decode_frame(const RecordedFrame& frame) {
    MagickWandPtr wand(NewMagickWand());
    // The bytes are those the exact encoder wrote, so decoding returns the composed pixels
    // unchanged.
    MagickReadImageBlob(wand.get(), frame.jpeg.data(), frame.jpeg.size());
    return wand;
}

Rgb pixel_at(MagickWand* wand, int x, int y) {
    unsigned char rgb[3] = {0, 0, 0};
    MagickExportImagePixels(wand, x, y, 1, 1, "RGB", CharPixel, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

bool near(Rgb actual, Rgb expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

Frame to_frame(const MagickWand* wand) {
    // A null wand becomes an empty frame, which run_code passes on as no previous picture.
    return wand ? std::move(frame_from_wand(const_cast<MagickWand*>(wand))).value() : Frame();
}

MagickWandPtr to_wand(const Frame& frame) {
    return frame.empty() ? MagickWandPtr() : std::move(frame_to_wand(frame)).value();
}

MagickWandPtr run_code(int code, int W, int H, const MagickWand* canvas, MagickWandPtr prev, int pauseFrames,
                       FrameRecorder& recorder, CaptionOverlay* caption) {
    FrameOutput output = recorder.output();
    const Frame picture = to_frame(canvas);
    AnimationRequest request;
    request.code = code;
    request.W = W;
    request.H = H;
    request.canvas = &picture;
    request.caption = caption;
    request.pauseFrames = pauseFrames;
    request.output = &output;
    // An empty final frame comes back as a null wand, which the tests assert against.
    return to_wand(animation_run(request, to_frame(prev.get()), nullptr).take_frame());
}

int counted_frames(int code, int W, int H, int pauseFrames) {
    AnimationRequest request;
    request.code = code;
    request.W = W;
    request.H = H;
    request.pauseFrames = pauseFrames;
    int count = -1;
    // Counting mode: no canvas or output is set, and the count arrives through the pointer; -1
    // means the run did not finish.
    AnimationOutcome result = animation_run(request, Frame(), &count);
    return result.done() ? count : -1;
}

void expect_starts_from_black(int code) {
    constexpr int W = 64, H = 48;
    MagickWandPtr red = solid_image(W, H, "#ff0000");
    FrameRecorder recorder;
    // With a null previous picture, the run has no old frame to start from.
    ASSERT_TRUE(run_code(code, W, H, red.get(), nullptr, 0, recorder)) << "code " << code;
    MagickWandPtr first = decode_frame(recorder.frames.front());
    bool sawBlack = false;
    // Samples every third pixel and stops at the first black one.
    for (int y = 0; y < H && !sawBlack; y += 3) {
        for (int x = 0; x < W && !sawBlack; x += 3) sawBlack = near(pixel_at(first.get(), x, y), BLACK);
    }
    EXPECT_TRUE(sawBlack) << "code " << code;
}

std::ostream& operator<<(std::ostream& out, const Rgb& rgb) {
    return out << "rgb(" << rgb.r << ", " << rgb.g << ", " << rgb.b << ")";
}

}  // namespace corvane::testing


namespace {

// Every animations test runs with the image library started once.
class ImageLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        corvane::Result<corvane::ImageLibrary> started = corvane::ImageLibrary::start();
        ASSERT_TRUE(started.ok()) << started.message();
        // The optional keeps the library alive until TearDown resets it.
        library_.emplace(std::move(started).value());
    }
    void TearDown() override { library_.reset(); }

private:
    std::optional<corvane::ImageLibrary> library_;
};

// Registration runs during static initialisation; Google Test takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const image_library_environment =
    ::testing::AddGlobalTestEnvironment(new ImageLibraryEnvironment);

}  // namespace
