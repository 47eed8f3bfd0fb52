// Sub-pixel views of a picture and the blurred fill beside a picture that
// does not cover the frame.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "image/blurred_fill.h"
#include "image/frame_sample.h"
#include "image/image.h"

namespace corvane {
namespace {

Frame sampled(const Frame& source, const SampleRect& rect, int width, int height) {
    Frame target(width, height);
    frame_sample(target, source, rect);
    return target;
}

TEST(FrameSample, WholeViewCopiesAndSubPixelViewsMoveByFractions) {
    const Frame picture = test::detailed_frame(160, 90, 6);
    EXPECT_EQ(test::max_channel_difference(sampled(picture, {0, 0, 160, 90}, 160, 90), picture), 0);

    // A whole-pixel shift is the picture moved, except the edge column it repeats.
    const Frame shifted = sampled(picture, {1, 0, 160, 90}, 160, 90);
    EXPECT_EQ(test::max_channel_difference(frame_crop(shifted, {0, 0, 159, 90}), frame_crop(picture, {1, 0, 159, 90})),
              0);
    // Half a pixel lies halfway between the two.
    const Frame half = sampled(picture, {0.5, 0, 160, 90}, 160, 90);
    for (int x : {3, 40, 81, 150}) {
        const Rgba a = picture.pixel(x, 45), b = picture.pixel(x + 1, 45), m = half.pixel(x, 45);
        EXPECT_NEAR(m.r, (a.r + b.r) / 2.0, 1.0) << x;
        EXPECT_NEAR(m.b, (a.b + b.b) / 2.0, 1.0) << x;
    }
    // A tenth of a pixel changes the frame a little, never by a jump.
    const Frame tenth = sampled(picture, {0.1, 0.1, 160, 90}, 160, 90);
    EXPECT_GT(test::mean_channel_difference(tenth, picture), 0.0);
    EXPECT_LT(test::mean_channel_difference(tenth, picture), test::mean_channel_difference(shifted, picture) / 4);

    // Odd sizes: a one-pixel source, a zoomed view reaching the far edge.
    const Frame dot(1, 1, Rgba{10, 20, 30, 255});
    EXPECT_EQ(sampled(dot, {0, 0, 1, 1}, 7, 5).pixel(6, 4), (Rgba{10, 20, 30, 255}));
    const Frame zoomed = sampled(picture, {80, 45, 80, 45}, 160, 90);
    EXPECT_EQ(zoomed.pixel(159, 89), picture.pixel(159, 89));
}

TEST(BlurredFill, PortraitPictureStandsOverADarkenedBlurOfItself) {
    // Red above, blue below, upright: the room beside it must follow both.
    Frame upright(90, 160, Rgba{230, 20, 20, 255});
    upright.fill({0, 80, 90, 80}, Rgba{20, 20, 230, 255});
    const std::string path = test::write_temp("upright.png", test::encode(frame_to_wand(upright)->get(), "PNG"));

    Result<Frame> plain = image_fit_picture(path, 320, 180, "#ffffff");
    Result<Frame> blurred = image_fit_picture(path, 320, 180, "#ffffff", CanvasFill::Blurred);
    ASSERT_TRUE(plain.ok() && blurred.ok()) << blurred.message();
    // The picture itself, not shrunk, at (115, 10), is unchanged.
    EXPECT_EQ(test::max_channel_difference(frame_crop(*blurred, {115, 10, 90, 160}), frame_crop(*plain, {115, 10, 90, 160})),
              0);
    EXPECT_EQ(plain->pixel(20, 20), (Rgba{255, 255, 255, 255}));
    const Rgba top = blurred->pixel(20, 5), bottom = blurred->pixel(20, 175), side = blurred->pixel(300, 30);
    EXPECT_GT(top.r, top.b + 60) << "reddish beside the red half";
    EXPECT_GT(bottom.b, bottom.r + 60) << "bluish beside the blue half";
    EXPECT_LT(top.r, 230) << "darkened";
    EXPECT_GT(side.r, side.b) << "both sides";
    // Blurred: no hard step between neighbouring rows of the room.
    for (int y = 1; y < 180; ++y) EXPECT_LE(std::abs(blurred->pixel(20, y).r - blurred->pixel(20, y - 1).r), 12) << y;

    // A picture covering the frame needs no fill at all.
    const Frame wide = test::detailed_frame(320, 180, 8);
    const std::string widePath = test::write_temp("wide.png", test::encode(frame_to_wand(wide)->get(), "PNG"));
    EXPECT_EQ(test::max_channel_difference(*image_fit_picture(widePath, 320, 180, "#ffffff", CanvasFill::Blurred),
                                           *image_fit_picture(widePath, 320, 180, "#ffffff")),
              0);
}

}  // namespace
}  // namespace corvane
