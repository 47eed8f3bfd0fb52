// Decoding pictures for the video straight into frames: the fast JPEG path,
// the reduced PNG path and the image library's path must give the picture
// users know.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "fixtures.h"
#include "image/image.h"
#include "image/jpeg_decode.h"
#include "image/png_decode.h"

namespace corvane {
namespace {

// Encodes a frame as JPEG through the image library at the given quality; every JPEG input in this
// file is made this way.
std::vector<std::uint8_t> jpeg_of(const Frame& frame, int quality = 95) {
    auto wand = frame_to_wand(frame);
    EXPECT_TRUE(wand.ok());
    MagickSetImageCompressionQuality(wand->get(), quality);
    return test::encode(wand->get(), "JPEG");
}

// The picture as the image library decodes and fits it.
Frame fitted_by_image_library(const std::string& path, int width, int height, const std::string& fill) {
    auto picture = image_read_picture(path, fill);
    EXPECT_TRUE(picture.ok()) << picture.message();
    // Fitting the decoded picture onto a width x height canvas of `fill` gives the reference that
    // the fast paths are measured against.
    auto canvas = image_fit_canvas(width, height, picture->get(), fill);
    EXPECT_TRUE(canvas.ok());
    auto frame = frame_from_wand(canvas->get());
    EXPECT_TRUE(frame.ok());
    return std::move(frame).value();
}

// The decoder reports the file's full 801 x 600 in width and height, while the frame holds the
// reduced decode. Each reduced side is rounded up, so 801 / 4 gives 201 and 801 / 8 gives 101.
TEST(JpegDecode, PicksTheSmallestScaleThatStillCovers) {
    const std::vector<std::uint8_t> jpeg = jpeg_of(test::detailed_frame(801, 600, 40));
    struct Case {
        int cover_width, cover_height, width, height;
    };
    // A cover width of 202 needs more than the 201 columns a quarter gives, so the next scale,
    // 1/2, is chosen: ceil(801 / 2) = 401 by 300. Requests larger than the file stay at full size.
    const Case cases[] = {
        {200, 150, 201, 150},  // 1/4 (sides rounded up)
        {201, 150, 201, 150},
        {202, 150, 401, 300},  // 1/4 is one pixel short: 1/2
        {100, 75, 101, 75},    // 1/8
        {10, 10, 101, 75},     // never below 1/8
        {801, 600, 801, 600},  // full size
        {1600, 1200, 801, 600},
    };
    for (const Case& c : cases) {
        auto decoded = jpeg_decode_covering(jpeg, c.cover_width, c.cover_height);
        ASSERT_TRUE(decoded.ok()) << decoded.message();
        EXPECT_EQ(decoded->width, 801);
        EXPECT_EQ(decoded->height, 600);
        EXPECT_EQ(decoded->frame.width(), c.width) << c.cover_width << "x" << c.cover_height;
        EXPECT_EQ(decoded->frame.height(), c.height) << c.cover_width << "x" << c.cover_height;
        // The bottom-right pixel being opaque shows that the reduced frame is filled out to its
        // last row and column.
        EXPECT_EQ(decoded->frame.pixel(c.width - 1, c.height - 1).a, 255);
    }
}

TEST(JpegDecode, RefusesWhatTheImageLibraryShouldRead) {
    MagickWandPtr cmyk = test::make_picture(32, 24, "#e01010");
    ASSERT_NE(MagickTransformImageColorspace(cmyk.get(), CMYKColorspace), MagickFalse);
    std::vector<std::uint8_t> truncated = jpeg_of(test::detailed_frame(64, 48, 4));
    // Cutting to two thirds leaves a JPEG whose data ends early. Together with the CMYK file, a
    // PNG and a bare three-byte start, each case must make the fast decoder return an error.
    truncated.resize(truncated.size() * 2 / 3);
    const std::vector<std::uint8_t> refused[] = {
        test::encode(cmyk.get(), "JPEG"),
        truncated,
        test::encode_picture("PNG", 8, 8, "#ffffff"),
        {0xFF, 0xD8, 0xFF},
    };
    for (const auto& bytes : refused) EXPECT_FALSE(jpeg_decode_covering(bytes, 8, 8).ok());
}

// A w x h picture of four quadrants, each of its own straight colour.
Frame quadrants(int width, int height, const std::array<Rgba, 4>& colors) {
    // Each area is an origin plus a size. When a side is odd, the right or bottom quadrants take
    // the extra pixel; width 65, for example, gives 32 and 33 columns.
    Frame frame(width, height);
    const int half_width = width / 2, half_height = height / 2;
    const PixelRect areas[] = {{0, 0, half_width, half_height},
                               {half_width, 0, width - half_width, half_height},
                               {0, half_height, half_width, height - half_height},
                               {half_width, half_height, width - half_width, height - half_height}};
    for (int i = 0; i < 4; ++i) frame.fill(areas[i], colors[i]);
    return frame;
}

Rgba flattened(Rgba color, Rgba background) {
    // Blends a colour over an opaque background, rounding to nearest. For blue 255 at alpha 128
    // over 0xcc = 204: (255 * 128 + 204 * 127 + 127) / 255 = 230. The result always has alpha 255.
    auto over = [&](int value, int under) { return (value * color.a + under * (255 - color.a) + 127) / 255; };
    return Rgba{static_cast<std::uint8_t>(over(color.r, background.r)),
                static_cast<std::uint8_t>(over(color.g, background.g)),
                static_cast<std::uint8_t>(over(color.b, background.b)), 255};
}

bool near(Rgba a, Rgba b) {
    // Each colour channel may differ by one, to absorb rounding in block averaging; alpha must
    // match exactly.
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && a.a == b.a;
}

TEST(PngDecode, EveryKindOfFileGivesTheMeansOfItsBlocksOverTheBackground) {
    const Rgba background{0x33, 0x66, 0xcc};
    // The fourth colour in each set is fully transparent, so its expected value is the plain
    // background. The third colour is partly transparent in `colors` and `greys`.
    const std::array<Rgba, 4> colors = {Rgba{255, 0, 0}, Rgba{0, 200, 0}, Rgba{0, 0, 255, 128}, Rgba{250, 250, 0, 0}};
    // This set is used for the palette file, and in it every colour is either opaque or fully
    // clear.
    const std::array<Rgba, 4> binary_alpha = {Rgba{255, 0, 0}, Rgba{0, 200, 0}, Rgba{0, 0, 255}, Rgba{9, 9, 9, 0}};
    const std::array<Rgba, 4> greys = {Rgba{20, 20, 20}, Rgba{90, 90, 90}, Rgba{160, 160, 160, 100},
                                       Rgba{240, 240, 240, 0}};
    struct Kind {
        const char* name;
        const std::array<Rgba, 4>& colors;
        std::vector<std::pair<const char*, const char*>> options;
        bool interlaced;
        int color_type;  // as the file's header says
    };
    // Each kind fixes the encoder options so the file has the named colour type and interlacing.
    // The asserts on png[25] and png[28] stop the test if the encoder wrote something else.
    const Kind kinds[] = {
        {"rgba", colors, {{"png:format", "png32"}}, false, 6},
        {"interlaced rgba", colors, {{"png:format", "png32"}}, true, 6},
        {"palette with transparency", binary_alpha, {{"png:format", "png8"}}, true, 3},
        {"16-bit grey with alpha", greys, {{"png:bit-depth", "16"}, {"png:color-type", "4"}}, true, 4},
        {"opaque rgb", {Rgba{255, 0, 0}, Rgba{0, 200, 0}, Rgba{0, 0, 255}, Rgba{9, 9, 9}}, {{"png:format", "png24"}}, false, 2},
    };
    for (const Kind& kind : kinds) {
        auto wand = frame_to_wand(quadrants(64, 48, kind.colors));
        ASSERT_TRUE(wand.ok());
        for (const auto& [key, value] : kind.options) MagickSetOption(wand->get(), key, value);
        if (kind.interlaced) MagickSetInterlaceScheme(wand->get(), PNGInterlace);
        const std::vector<std::uint8_t> png = test::encode(wand->get(), "PNG");
        ASSERT_EQ(png[25], kind.color_type) << kind.name;
        ASSERT_EQ(png[28], kind.interlaced ? 1 : 0) << kind.name;

        // 64 x 48 reduced to 16 x 12 gives 4 x 4 blocks, and the quadrant edges at 32 and 24 fall
        // on block edges. So each output pixel averages a single colour and should equal that
        // colour flattened over the background.
        auto decoded = png_decode_covering(png, 16, 12, background);  // blocks of 4 x 4
        ASSERT_TRUE(decoded.ok()) << kind.name << ": " << decoded.message();
        EXPECT_EQ(decoded->width, 64);
        EXPECT_EQ(decoded->height, 48);
        ASSERT_EQ(decoded->frame.width(), 16) << kind.name;
        ASSERT_EQ(decoded->frame.height(), 12) << kind.name;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                // Rows below 6 and columns below 8 belong to the top and left quadrants, matching
                // source edges at 24 and 32.
                const Rgba expected = flattened(kind.colors[(y < 6 ? 0 : 2) + (x < 8 ? 0 : 1)], background);
                const Rgba got = decoded->frame.pixel(x, y);
                ASSERT_TRUE(near(got, expected)) << kind.name << " at " << x << "," << y << ": " << int(got.r) << " "
                                                 << int(got.g) << " " << int(got.b);
            }
    }
}

// The cases show the factor as the smaller of width / cover width and height / cover height, never
// below 1. 66 / 16 = 4 and 50 / 12 = 4 give ceil(66 / 4) = 17 by ceil(50 / 4) = 13. In the second
// case 66 / 33 = 2 limits the result to 33 x 25.
TEST(PngDecode, PicksTheLargestWholeFactorThatStillCovers) {
    // 66 x 50: red on the left half, green on the right.
    auto wand = frame_to_wand(quadrants(66, 50, {Rgba{255, 0, 0}, Rgba{0, 255, 0}, Rgba{255, 0, 0}, Rgba{0, 255, 0}}));
    ASSERT_TRUE(wand.ok());
    const std::vector<std::uint8_t> png = test::encode(wand->get(), "PNG");
    struct Case {
        int cover_width, cover_height, width, height;
    };
    // A cover of 1000 leaves the picture at 66 x 50, so a request larger than the file never
    // enlarges it.
    const Case cases[] = {
        {16, 12, 17, 13},  // blocks of 4; the last column and row hold what is left
        {33, 12, 33, 25},  // the width allows only 2
        {66, 50, 66, 50},
        {1000, 1000, 66, 50},  // never enlarged
    };
    for (const Case& c : cases) {
        auto decoded = png_decode_covering(png, c.cover_width, c.cover_height, Rgba{0, 0, 0});
        ASSERT_TRUE(decoded.ok()) << decoded.message();
        EXPECT_EQ(decoded->frame.width(), c.width) << c.cover_width << "x" << c.cover_height;
        EXPECT_EQ(decoded->frame.height(), c.height) << c.cover_width << "x" << c.cover_height;
        // The left half is red and the right green, so the two corners show that edge blocks keep
        // their side's colour, including the partial last block.
        EXPECT_EQ(decoded->frame.pixel(c.width - 1, c.height - 1), (Rgba{0, 255, 0}));
        EXPECT_EQ(decoded->frame.pixel(0, 0), (Rgba{255, 0, 0}));
    }

    std::vector<std::uint8_t> truncated = png;
    truncated.resize(truncated.size() - 20);
    // A file missing its last 20 bytes and a bare four-byte signature must both be reported as
    // Format.
    for (const auto& broken : {truncated, std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}}) {
        auto decoded = png_decode_covering(broken, 8, 8, Rgba{0, 0, 0});
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.kind(), ErrorKind::Format) << decoded.message();
    }
}

// Scaling 1600 x 1200 by 180 / 1200 gives 240 x 180, centred at x (320 - 240) / 2 = 40, with fill
// again from column 280. A 1/4 decode gives 400 x 300, which covers 240 x 180; 1/8 would give 200
// x 150, which does not.
TEST(FitPicture, DecodesAJpegAtReducedScaleLikeTheImageLibraryAtFullScale) {
    // 1600 x 1200 onto 320 x 180: the picture lands 240 x 180 at x 40, decoded at 1/4.
    const std::string path = test::write_temp("photo.jpg", jpeg_of(test::detailed_frame(1600, 1200, 40)));
    auto fast = image_fit_picture(path, 320, 180, "#ffffff");
    ASSERT_TRUE(fast.ok()) << fast.message();
    const Frame reference = fitted_by_image_library(path, 320, 180, "#ffffff");
    ASSERT_EQ(fast->width(), 320);
    ASSERT_EQ(fast->height(), 180);
    EXPECT_EQ(fast->pixel(39, 90), (Rgba{255, 255, 255}));
    EXPECT_EQ(fast->pixel(280, 90), (Rgba{255, 255, 255}));
    EXPECT_NE(fast->pixel(40, 90), (Rgba{255, 255, 255}));
    // A mean per-channel gap of up to 1.5 is allowed between the reduced decode and the full-scale
    // reference.
    EXPECT_LE(test::mean_channel_difference(*fast, reference), 1.5);

    // A picture smaller than the canvas is placed as it is, never enlarged.
    const Frame small = test::detailed_frame(100, 60, 10);
    const std::string small_path = test::write_temp("small.jpg", jpeg_of(small));
    // 100 x 60 centred on 320 x 180 starts at (110, 60), so (109, 59) is fill. Here the result
    // must match the reference exactly.
    auto placed = image_fit_picture(small_path, 320, 180, "#000000");
    ASSERT_TRUE(placed.ok());
    EXPECT_EQ(test::max_channel_difference(*placed, fitted_by_image_library(small_path, 320, 180, "#000000")), 0);
    EXPECT_EQ(placed->pixel(109, 59), (Rgba{0, 0, 0}));
    EXPECT_NE(placed->pixel(110, 60), (Rgba{0, 0, 0}));
}

// A CMYK JPEG, which the fast JPEG decoder refuses, and transparent PNG and BMP files must each
// come out within one level of the image library's own fit.
TEST(FitPicture, OtherPicturesTakeTheImageLibrarysPath) {
    MagickWandPtr cmyk = test::make_picture(64, 48, "#e01010");
    ASSERT_NE(MagickTransformImageColorspace(cmyk.get(), CMYKColorspace), MagickFalse);
    MagickWandPtr clear = test::make_picture(40, 20, "rgba(255,0,0,0)");
    const std::string paths[] = {
        test::write_temp("fit-cmyk.jpg", test::encode(cmyk.get(), "JPEG")),
        test::write_temp("fit-clear.png", test::encode(clear.get(), "PNG")),
        test::write_temp("fit-clear.bmp", test::encode(clear.get(), "BMP")),
    };
    for (const std::string& path : paths) {
        auto frame = image_fit_picture(path, 32, 24, "#ffffff");
        ASSERT_TRUE(frame.ok()) << path << ": " << frame.message();
        EXPECT_LE(test::max_channel_difference(*frame, fitted_by_image_library(path, 32, 24, "#ffffff")), 1) << path;
    }
    // CMYK is converted, not inverted; PNG transparency shows the fill.
    auto cmyk_frame = image_fit_picture(paths[0], 32, 24, "#ffffff");
    // The red CMYK picture must still be red after conversion; a high red channel and a low green
    // channel rule out an inverted result.
    EXPECT_GT(cmyk_frame->pixel(16, 12).r, 200);
    EXPECT_LT(cmyk_frame->pixel(16, 12).g, 50);
    // Over a black fill, the fully transparent PNG shows nothing but the fill.
    EXPECT_EQ(image_fit_picture(paths[1], 32, 24, "#000000")->pixel(16, 12), (Rgba{0, 0, 0}));
}

TEST(FitPicture, ReportsUnreadableFilesWithTheReadFailureText) {
    std::vector<std::uint8_t> truncated = jpeg_of(test::detailed_frame(64, 48, 4));
    truncated.resize(truncated.size() * 2 / 3);
    // Truncated data, a missing path, plain text and a bare JPEG start must each fail.
    const std::string paths[] = {
        test::write_temp("fit-truncated.jpg", truncated),
        test::temp_path("fit-missing.jpg"),
        test::write_temp("fit-text.jpg", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}),
        test::write_temp("fit-empty.jpg", std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}),
    };
    for (const std::string& path : paths) {
        auto frame = image_fit_picture(path, 32, 24, "#ffffff");
        ASSERT_FALSE(frame.ok()) << path;
        // rfind from position 0 checks only that the message begins with the read-failure prefix;
        // the text after it varies with the file.
        EXPECT_EQ(frame.message().rfind("MagickReadImage() 发生错误：\n\nimage unknown 205 ", 0), 0u) << frame.message();
    }
}

}  // namespace
}  // namespace corvane
