/*
 * Helpers for the shape-drawing transition tests: each run draws a solid red new picture over a
 * blue old frame, or over black when there is no old frame, and hands every frame to a
 * FrameRecorder. The recorded frames are decoded again so that probes, whole-frame colour checks
 * and the generator contract can be tested on real encoded output.
 */
#include "shape_probes.h"

#include <gtest/gtest.h>

#include <utility>

namespace corvane::testing {

MagickWandPtr crisp_image(int width, int height, const char* colour) {
    MagickWandPtr image = solid_image(width, height, colour);
    MagickSetImageCompressionQuality(image.get(), 100);
    return image;
}

MagickWandPtr position_image(int width, int height) {
    MagickWandPtr image =
        pixel_image(width, height, [](int x, int y) { return Rgb{(x / 2) % 256, (y / 2) % 256, 128}; });
    MagickSetImageCompressionQuality(image.get(), 100);
    return image;
}

RecordedTransition record_transition(int code, int W, int H, bool fromBlack, int frameCount) {
    MagickWandPtr canvas = crisp_image(W, H, "#ff0000");
    // A null old frame stands for the first picture of a stream, which the generator draws over
    // black.
    MagickWandPtr prev = fromBlack ? nullptr : crisp_image(W, H, "#0000ff");
    FrameRecorder recorder(frameCount);
    RecordedTransition transition;
    transition.final = run_code(code, W, H, canvas.get(), std::move(prev), 0, recorder);
    transition.frames = std::move(recorder.frames);
    return transition;
}

void expect_probes(const RecordedTransition& transition, const ProbeCase& c, Rgb old) {
    ASSERT_LT(c.frame, static_cast<int>(transition.frames.size())) << c.what;
    MagickWandPtr frame = transition.decoded(static_cast<std::size_t>(c.frame));
    for (const Probe& p : c.probes) {
        Rgb expected = p.showsNew ? RED : old;
        EXPECT_TRUE(near(pixel_at(frame.get(), p.x, p.y), expected, 40))
            << c.what << ": code " << c.code << " frame " << c.frame << " at (" << p.x << ", " << p.y << ") shows "
            << pixel_at(frame.get(), p.x, p.y) << ", expected " << expected;
    }
}

void expect_probes(const std::vector<ProbeCase>& cases) {
    // Each case records only frame + 1 frames, because the sink refuses the rest; probing frame 5
    // renders six frames, not the whole transition.
    for (const ProbeCase& c : cases) expect_probes(record_transition(c.code, c.W, c.H, false, c.frame + 1), c);
}

bool all_pixels_near(MagickWand* frame, Rgb colour, int tolerance) {
    int W = static_cast<int>(MagickGetImageWidth(frame)), H = static_cast<int>(MagickGetImageHeight(frame));
    // The buffer size is multiplied in size_t, so large frames do not overflow int.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(W) * H * 3);
    MagickExportImagePixels(frame, 0, 0, W, H, "RGB", CharPixel, rgb.data());
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        if (!near({rgb[i], rgb[i + 1], rgb[i + 2]}, colour, tolerance)) return false;
    }
    return true;
}

void expect_transition_over_old_frame(int code) {
    const int W = 64, H = 48, PAUSE = 2;
    MagickWandPtr canvas = crisp_image(W, H, "#ff0000");
    FrameRecorder recorder;
    MagickWandPtr final = run_code(code, W, H, canvas.get(), crisp_image(W, H, "#0000ff"), PAUSE, recorder);
    ASSERT_TRUE(final) << code;
    EXPECT_EQ(static_cast<int>(recorder.frames.size()), counted_frames(code, W, H, PAUSE)) << code;
    EXPECT_TRUE(all_pixels_near(final.get(), RED, 0)) << code;
    // The still frames of the pause follow the last transition frame: with 16 counted frames and
    // PAUSE 2, size is 18 and last is 15.
    const std::size_t last = recorder.frames.size() - 1 - PAUSE;
    EXPECT_TRUE(all_pixels_near(decode_frame(recorder.frames[last]).get(), RED)) << code;
    EXPECT_FALSE(all_pixels_near(decode_frame(recorder.frames[0]).get(), RED)) << code << ": no transition";
    EXPECT_EQ(recorder.repeatCount(), PAUSE) << code;

    // A sink that refuses after failAt frames must make run_code return null and leave exactly
    // failAt frames written.
    for (int failAt : {0, 1, static_cast<int>(last)}) {
        FrameRecorder refusing(failAt);
        EXPECT_FALSE(run_code(code, W, H, canvas.get(), crisp_image(W, H, "#0000ff"), PAUSE, refusing))
            << code << " refused at " << failAt;
        EXPECT_EQ(static_cast<int>(refusing.frames.size()), failAt) << code;
    }
}

}  // namespace corvane::testing
