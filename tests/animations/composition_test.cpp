/*
 * Tests the shared animation machinery: the growing and shrinking step sequences, the still frames
 * with their caption fade, the accumulating and fresh-frame transition drivers, and the handling
 * of a stopped consumer or a failed encode. It also covers counting without drawing, the preview
 * logo, and filling a drawn path from a source frame. Frames go to a FrameRecorder, whose recorded
 * JPEG data and repeat flags the tests decode and compare.
 */
#include "animations/composition.h"

#include <gtest/gtest.h>

#include "animations/animation_run.h"
#include "frame_recorder.h"

namespace corvane {
namespace {

using testing::BLACK;
using testing::BLUE;
using testing::FrameRecorder;
using testing::RED;
using testing::Rgb;
using testing::WHITE;
using testing::decode_frame;
using testing::near;
using testing::pixel_at;
using testing::solid_image;

// One sequence case: the extent and step passed in, and the values expected back.
struct SequenceCase {
    int extent, step;
    std::vector<int> expected;  // empty: refused
};

// Returns the values from `from` to `to` inclusive, counting up when `by` is positive and down
// otherwise; for example, every(375, 0, -25) gives 375, 350 ... 0.
std::vector<int> every(int from, int to, int by) {
    std::vector<int> values;
    for (int v = from; by > 0 ? v <= to : v >= to; v += by) values.push_back(v);
    return values;
}

// Appends `last` to `values`, for sequences whose final step is shorter than the others.
std::vector<int> then(std::vector<int> values, int last) {
    values.push_back(last);
    return values;
}

// Values climb by the step, and the last one is clipped to the extent: 406 by 25 gives 25 ... 400
// and then 406, 17 values. A step above the extent, or a step of zero, is refused with an empty
// vector.
TEST(StepSequences, GrowingEndsAtTheExtentWithCeilValues) {
    const SequenceCase cases[] = {
        {400, 25, every(25, 400, 25)},               // 16 values
        {406, 25, then(every(25, 400, 25), 406)},    // the last step grows 400 -> 406
        {360, 22, then(every(22, 352, 22), 360)},    // 17 values
        {10, 10, {10}},
        {10, 11, {}},
        {10, 0, {}},
    };
    for (const SequenceCase& c : cases) {
        EXPECT_EQ(growing_sequence(c.extent, c.step), c.expected) << c.extent << " / " << c.step;
    }
}

// Each value is the extent less the matching growing value: 406 by 25 gives 381, 356 ... 6 and
// then 0. Both sequences therefore have the same length.
TEST(StepSequences, ShrinkingEndsAtZeroWithCeilValues) {
    const SequenceCase cases[] = {
        {400, 25, every(375, 0, -25)},
        {406, 25, then(every(381, 6, -25), 0)},
        {10, 10, {0}},
        {10, 11, {}},
    };
    for (const SequenceCase& c : cases) {
        std::vector<int> values = shrinking_sequence(c.extent, c.step);
        EXPECT_EQ(values, c.expected) << c.extent << " / " << c.step;
        if (!c.expected.empty()) {
            EXPECT_EQ(values.size(), growing_sequence(c.extent, c.step).size());
        }
    }
}

// For every code without an animation, 25 pause frames are one encoded frame plus 24 repeats of
// its data. They show the red canvas rather than the blue picture passed beside it.
TEST(NoAnimation, StillFramesRepeatOneEncodedFrameForEveryCodeWithoutAnimation) {
    MagickWandPtr canvas = solid_image(64, 48, "#ff0000");
    for (int code : {99, 93, 94, 150, -1}) {
        FrameRecorder recorder;
        MagickWandPtr final = testing::run_code(code, 64, 48, canvas.get(), solid_image(64, 48, "#0000ff"), 25,
                                                recorder);
        ASSERT_TRUE(final) << code;
        EXPECT_EQ(recorder.newCount(), 1) << code;
        EXPECT_EQ(recorder.repeatCount(), 24) << code;
        EXPECT_EQ(recorder.frames[1].jpeg, recorder.frames[0].jpeg);
        EXPECT_TRUE(near(pixel_at(decode_frame(recorder.frames[0]).get(), 10, 10), RED));
        EXPECT_EQ(testing::counted_frames(code, 64, 48, 25), 25) << code;
    }
}

// With no pause frames nothing is written, yet the returned picture is still exactly the canvas
// (tolerance 0).
TEST(NoAnimation, NoPauseWritesNothingButStillReturnsThePicture) {
    MagickWandPtr canvas = solid_image(32, 32, "#ff0000");
    FrameRecorder recorder;
    MagickWandPtr final = testing::run_code(99, 32, 32, canvas.get(), nullptr, 0, recorder);
    ASSERT_TRUE(final);
    EXPECT_TRUE(recorder.frames.empty());
    EXPECT_TRUE(near(pixel_at(final.get(), 5, 5), RED, 0));
}

// A white 20 x 10 caption box at (8, 30).
CaptionOverlay white_box(bool outlined) {
    // Once x is truncated, (18, 35) lies inside the box and (7, 35) lies just left of it.
    CaptionOverlay caption;
    caption.frame = Frame(20, 10, Rgba{255, 255, 255, 255});
    caption.x = 8.9;  // truncated to 8
    caption.y = 30.2;
    caption.outlined = outlined ? 1 : 0;
    return caption;
}

constexpr Rgba OPAQUE_BLACK{0, 0, 0, 255};
constexpr Rgba OPAQUE_WHITE{255, 255, 255, 255};
constexpr Rgba OPAQUE_RED{255, 0, 0, 255};
constexpr Rgba OPAQUE_BLUE{0, 0, 255, 255};

// Reads a Frame pixel without its alpha, so it can be compared with the Rgb colours the recorder
// tests use.
Rgb rgb_at(const Frame& frame, int x, int y) {
    const Rgba p = frame.pixel(x, y);
    return {p.r, p.g, p.b};
}

TEST(StillFrames, CaptionFadesInOverTheFirstThreeStillFrames) {
    Frame frame(64, 64, OPAQUE_BLACK);
    CaptionOverlay caption = white_box(false);
    FrameRecorder recorder;
    FrameOutput output = recorder.output();
    AnimationCall call;
    call.W = call.H = 64;
    call.caption = &caption;
    call.pauseFrames = 5;
    call.output = &output;
    ASSERT_TRUE(emit_pause_frames(call, *encode_frame(frame, output), frame));

    ASSERT_EQ(recorder.frames.size(), 5u);
    // These are the caption's levels over the first three frames. On the black frame, level * 255
    // + 0.5, truncated, gives greys of 89, 153 and 217.
    const double levels[] = {0.35, 0.60, 0.85};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(recorder.frames[i].repeat);
        MagickWandPtr decoded = decode_frame(recorder.frames[i]);
        int grey = static_cast<int>(levels[i] * 255 + 0.5);
        EXPECT_TRUE(near(pixel_at(decoded.get(), 18, 35), {grey, grey, grey}, 8)) << "level " << i;
        EXPECT_TRUE(near(pixel_at(decoded.get(), 7, 35), BLACK, 8)) << "left of the truncated x";
    }
    // After the fade, the remaining still frames repeat the third frame's data instead of being
    // encoded again.
    EXPECT_TRUE(recorder.frames[3].repeat);
    EXPECT_EQ(recorder.frames[3].jpeg, recorder.frames[2].jpeg);
    EXPECT_EQ(recorder.frames[4].jpeg, recorder.frames[2].jpeg);
}

TEST(StillFrames, OutlinedCaptionKeepsItsOwnTransparency) {
    Frame frame(64, 64, OPAQUE_BLACK);
    CaptionOverlay caption = white_box(true);
    FrameRecorder recorder;
    FrameOutput output = recorder.output();
    AnimationCall call;
    call.caption = &caption;
    call.pauseFrames = 2;  // the fade stops early
    call.output = &output;
    // An outlined caption is not faded: both frames are encoded afresh and show the box at full
    // white.
    ASSERT_TRUE(emit_pause_frames(call, *encode_frame(frame, output), frame));
    ASSERT_EQ(recorder.frames.size(), 2u);
    for (const auto& recorded : recorder.frames) {
        EXPECT_FALSE(recorded.repeat);
        EXPECT_TRUE(near(pixel_at(decode_frame(recorded).get(), 18, 35), WHITE, 8));
    }
}

TEST(NoAnimation, CaptionShownAtOnceWithoutFade) {
    MagickWandPtr canvas = solid_image(64, 64, "#000000");
    CaptionOverlay caption = white_box(false);
    FrameRecorder recorder;
    ASSERT_TRUE(testing::run_code(99, 64, 64, canvas.get(), nullptr, 4, recorder, &caption));
    ASSERT_EQ(recorder.frames.size(), 4u);
    // Without an animation the caption appears at once at the fade's last level, 217, and the
    // other three frames repeat that first frame.
    int grey = static_cast<int>(0.85 * 255 + 0.5);
    EXPECT_TRUE(near(pixel_at(decode_frame(recorder.frames[0]).get(), 18, 35), {grey, grey, grey}, 8));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(recorder.frames[i].jpeg, recorder.frames[0].jpeg);
}

// A four-step accumulating transition painting a growing left strip, on the shared driver.
AnimationOutcome left_strip_transition(const AnimationCall& call, Frame prev, int* countOut) {
    // For W = 40 the step is 10, giving widths 10, 20, 30 and 40: four steps, the last of which
    // uncovers the whole canvas.
    std::vector<int> widths = growing_sequence(call.W, call.W / 4);
    // A non-null `countOut` makes the driver count frames instead of drawing them; null makes it
    // write them.
    return run_accumulating(call, std::move(prev), static_cast<int>(widths.size()), countOut,
                            [&](Frame& frame, int step) {
                                compose_region(frame, *call.canvas, 0, 0, widths[static_cast<size_t>(step)], call.H);
                                return Status();
                            });
}

// Builds a 40 x 20 call; canvas and output may be null for a counting run.
AnimationCall call_for(const Frame* canvas, const FrameOutput* output, int pauseFrames) {
    AnimationCall call;
    call.W = 40;
    call.H = 20;
    call.canvas = canvas;
    call.pauseFrames = pauseFrames;
    call.output = output;
    return call;
}

TEST(AccumulatingCanvas, FirstPictureStartsFromBlackWhateverTheFillColour) {
    const Frame canvas(40, 20, OPAQUE_WHITE);
    FrameRecorder recorder;
    FrameOutput output = recorder.output();
    // An empty previous Frame marks the first picture. The first frame shows the white strip left
    // of x 10 and black elsewhere, and the final frame is all canvas.
    Frame final = left_strip_transition(call_for(&canvas, &output, 2), Frame(), nullptr).take_frame();
    ASSERT_FALSE(final.empty());
    ASSERT_EQ(recorder.frames.size(), 6u);  // 4 transition + 2 still
    MagickWandPtr first = decode_frame(recorder.frames[0]);
    EXPECT_TRUE(near(pixel_at(first.get(), 5, 10), WHITE));
    EXPECT_TRUE(near(pixel_at(first.get(), 30, 10), BLACK));
    EXPECT_TRUE(near(rgb_at(final, 39, 19), WHITE, 0));
}

TEST(AccumulatingCanvas, CountingWritesNothingAndReportsTransitionPlusStill) {
    int count = -1;
    // Canvas and output are null, so counting must not run the steps, which would dereference the
    // canvas. The count is 4 transition frames plus 25 still ones.
    AnimationCall call = call_for(nullptr, nullptr, 25);
    AnimationOutcome counted = left_strip_transition(call, Frame(), &count);
    EXPECT_TRUE(counted.done());
    EXPECT_TRUE(counted.take_frame().empty());
    EXPECT_EQ(count, 4 + 25);
}

// JPEG frames until frame `failAt` (0-based), which fails to encode.
class FailingEncoder final : public FrameEncoder {
public:
    // `failAt` is the 0-based index of the encode call that fails. Every call counts, because the
    // post-increment compares the old value.
    explicit FailingEncoder(int failAt) : failAt_(failAt) {}
    Result<EncodedFrame> encode(const Frame& frame) override {
        if (encoded_++ == failAt_) return Error{ErrorKind::Io, "磁盘已满"};
        return jpeg_.encode(frame);
    }

private:
    JpegFrameEncoder jpeg_;
    int failAt_;
    int encoded_ = 0;
};

TEST(AccumulatingCanvas, AStoppedConsumerOrAFailedFrameAtAnyFrameEndsTheTransitionSaysWhich) {
    const Frame canvas(40, 20, OPAQUE_RED);
    // A run has six frames in all, four transition and two still. A recorder refusing frame failAt
    // keeps the failAt frames before it, and the outcome reports ConsumerGone with no frame.
    for (int failAt = 0; failAt < 6; ++failAt) {
        SCOPED_TRACE(failAt);
        FrameRecorder refusing(failAt);
        FrameOutput output = refusing.output();
        AnimationOutcome gone =
            left_strip_transition(call_for(&canvas, &output, 2), Frame(40, 20, OPAQUE_BLUE), nullptr);
        EXPECT_EQ(gone.end(), Delivery::End::ConsumerGone);
        EXPECT_TRUE(gone.take_frame().empty());
        EXPECT_EQ(static_cast<int>(refusing.frames.size()), failAt);
        // The still frames repeat the last frame's data: only the four transition frames are encoded.
        if (failAt >= 4) continue;
        // A failing encoder ends the run as Failed and passes its error message on. No frame
        // reaches the recorder from the failing one onwards.
        FrameRecorder recorder;
        FailingEncoder encoder(failAt);
        output = recorder.output();
        output.encoder = &encoder;
        AnimationOutcome failed =
            left_strip_transition(call_for(&canvas, &output, 2), Frame(40, 20, OPAQUE_BLUE), nullptr);
        ASSERT_EQ(failed.end(), Delivery::End::Failed);
        EXPECT_EQ(failed.error().message, "磁盘已满");
        EXPECT_TRUE(failed.take_frame().empty());
        EXPECT_EQ(static_cast<int>(recorder.frames.size()), failAt);
    }
}

TEST(AnimationRun, AStepLargerThanTheFrameIsAnErrorNotAnEmptyTransition) {
    // W/16 is 0 for a frame narrower than 16 pixels: the wipe has no steps.
    const Frame canvas(12, 12, OPAQUE_RED);
    FrameRecorder recorder;
    FrameOutput output = recorder.output();
    AnimationRequest request;
    request.code = 21;
    request.W = request.H = 12;
    request.canvas = &canvas;
    request.output = &output;
    // The zero step must not turn into an empty transition: drawing reports Failed and records no
    // frame.
    AnimationOutcome refused = animation_run(request, Frame(), nullptr);
    EXPECT_EQ(refused.end(), Delivery::End::Failed);
    EXPECT_TRUE(recorder.frames.empty());
    int count = -1;
    // Counting refuses the same request as Failed instead of returning a count.
    EXPECT_EQ(animation_run(request, Frame(), &count).end(), Delivery::End::Failed);
}

TEST(FreshFrame, OldFrameShrinksOverCopiesOfTheNewPicture) {
    const Frame canvas(40, 20, OPAQUE_RED);
    FrameRecorder recorder;
    FrameOutput output = recorder.output();
    AnimationCall call = call_for(&canvas, &output, 0);
    std::vector<int> widths = shrinking_sequence(40, 10);  // 30, 20, 10, 0
    // Each step draws the old blue frame's left strip over a frame of the red canvas. The first
    // frame is blue up to x 30 and red at x 35, and the fourth, at width 0, shows no blue.
    Frame final = run_fresh(call, Frame(40, 20, OPAQUE_BLUE), 4, nullptr, [&](Frame& frame, Frame& old, int step) {
                      compose_region(frame, old, 0, 0, widths[static_cast<size_t>(step)], 20);
                      return Status();
                  }).take_frame();
    ASSERT_FALSE(final.empty());
    ASSERT_EQ(recorder.frames.size(), 4u);
    MagickWandPtr first = decode_frame(recorder.frames[0]);
    EXPECT_TRUE(near(pixel_at(first.get(), 25, 10), BLUE));
    EXPECT_TRUE(near(pixel_at(first.get(), 35, 10), RED));
    EXPECT_TRUE(near(pixel_at(decode_frame(recorder.frames[3]).get(), 2, 10), RED));
}

// The logo covers x 20 to 27 and y 4 to 11, so (24, 8) lies inside it. In preview the logo goes on
// the encoded frame, while the Frame itself stays black.
TEST(FrameEncoding, PreviewLogoGoesOnEveryEncodedFrameButNeverOnTheFrame) {
    const Frame frame(32, 32, OPAQUE_BLACK);
    const Frame logo(8, 8, OPAQUE_WHITE);
    FrameRecorder recorder;
    FrameOutput output = recorder.output(RunMode::Preview);
    output.previewLogo = &logo;
    output.previewLogoX = 20;
    output.previewLogoY = 4;
    ASSERT_TRUE(emit_frame(frame, output));
    MagickWandPtr decoded = decode_frame(recorder.frames[0]);
    EXPECT_TRUE(near(pixel_at(decoded.get(), 24, 8), WHITE));
    EXPECT_TRUE(near(rgb_at(frame, 24, 8), BLACK, 0));

    output.runMode = RunMode::Video;  // a video job lets the encoder add the logo
    ASSERT_TRUE(emit_frame(frame, output));
    EXPECT_TRUE(near(pixel_at(decode_frame(recorder.frames[1]).get(), 24, 8), BLACK));
}

TEST(DrawFilledWith, InsideTakesTheSourceOutsideStaysWithSoftEdges) {
    Frame target(100, 100, OPAQUE_BLACK);
    const Frame source(100, 100, OPAQUE_WHITE);
    ASSERT_TRUE(draw_filled_with(target, source, [](cairo_t* cr) { path_circle(cr, 50, 50, 50, 80); }));  // radius 30

    // (50, 21) lies 29 pixels above the centre, inside the circle, while (50, 82) lies 32 pixels
    // below it and stays black.
    EXPECT_TRUE(near(rgb_at(target, 50, 50), WHITE, 0));
    EXPECT_TRUE(near(rgb_at(target, 50, 21), WHITE, 0));
    EXPECT_TRUE(near(rgb_at(target, 5, 5), BLACK, 0));
    EXPECT_TRUE(near(rgb_at(target, 50, 82), BLACK, 0));
    int intermediate = 0;  // anti-aliasing leaves partial pixels along the rim
    for (int y = 15; y < 86; ++y) {
        for (int x = 15; x < 86; ++x) {
            int level = rgb_at(target, x, y).r;
            intermediate += (level > 10 && level < 245) ? 1 : 0;
        }
    }
    // The rim band within the 15 to 85 square must hold more than 40 pixels whose red lies
    // strictly between 10 and 245.
    EXPECT_GT(intermediate, 40);
}

TEST(DrawFilledWith, TheFillIsAnchoredAtTheFrameOriginNotAtTheShape) {
    // A source whose colour says where each pixel came from: a shape away from
    // the origin must show the source's pixels at its own place.
    Frame target(64, 64, OPAQUE_BLACK);
    Frame source(64, 64, OPAQUE_BLUE);
    source.fill({32, 32, 32, 32}, OPAQUE_RED);
    ASSERT_TRUE(draw_filled_with(target, source, [](cairo_t* cr) { path_rectangle(cr, 24, 24, 48, 48); }));
    // The red quarter starts at (32, 32). Inside the shape, (28, 28) must show blue and (40, 40)
    // red, the source pixels at the same place, while (52, 52) lies outside the shape and stays
    // black.
    EXPECT_TRUE(near(rgb_at(target, 28, 28), BLUE, 0));
    EXPECT_TRUE(near(rgb_at(target, 40, 40), RED, 0));
    EXPECT_TRUE(near(rgb_at(target, 52, 52), BLACK, 0));
}

}  // namespace
}  // namespace corvane
