/*
 * Checks the in-memory picture type and the operations built on it: a BGRA, premultiplied,
 * row-aligned pixel buffer; its fill, crop and placement with clipping and blending; resizing
 * measured against the image library's Lanczos filter; a part-only resize that must equal a crop
 * of the whole; a scaler that reuses a reduced copy; round trips through a wand; JPEG encoding
 * checked with libjpeg-turbo's header reader; and conversion to limited-range BT.601 YUV 4:2:0.
 * Each test builds its frames in memory, mostly from test::detailed_frame, and compares them
 * channel by channel with the fixtures' difference helpers, so a failure names a size or a pixel.
 */
#include "image/frame.h"
#include "image/frame_scale.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>

#include "fixtures.h"

namespace corvane {
namespace {

TEST(Frame, OwnsAnAlignedBufferAndMovesIt) {
    // An Rgba given three values reads back with alpha 255, so this fill is opaque; 101 pixels
    // take 404 bytes, which the stride must round up to a multiple of ROW_ALIGNMENT.
    Frame frame(101, 3, Rgba{10, 20, 30});
    EXPECT_EQ(frame.stride() % Frame::ROW_ALIGNMENT, 0);
    EXPECT_GE(frame.stride(), 101 * 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(frame.data()) % Frame::ROW_ALIGNMENT, 0u);
    EXPECT_EQ(frame.pixel(100, 2), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(frame.row(2)[0], 30);  // bytes are B, G, R, A

    // clone must give an independent buffer: filling the copy leaves the original's pixels as they
    // were.
    Frame copy = frame.clone();
    copy.fill(Rgba{1, 2, 3});
    EXPECT_EQ(frame.pixel(0, 0), (Rgba{10, 20, 30, 255}));

    // Moving hands the buffer over; the test then expects the moved-from frame to be empty with
    // zero bytes, while the new owner keeps the pixels.
    Frame moved = std::move(frame);
    EXPECT_TRUE(frame.empty());  // NOLINT: a moved-from frame is documented as empty
    EXPECT_EQ(frame.byte_size(), 0u);
    EXPECT_EQ(moved.pixel(5, 1), (Rgba{10, 20, 30, 255}));

    // A zero or negative side yields an empty frame, and a frame built without a colour starts as
    // transparent black.
    EXPECT_TRUE(Frame(0, 10).empty());
    EXPECT_TRUE(Frame(10, -1).empty());
    EXPECT_EQ(Frame(2, 2).pixel(1, 1), (Rgba{0, 0, 0, 0}));
}

TEST(Frame, FillsAnAreaClippedToTheFrameAndStoresPremultiplied) {
    Frame frame(10, 10, Rgba{0, 0, 0});
    // The area spans x -5..1 and y 8..57; clipped to the 10 x 10 frame it covers only columns 0
    // and 1 of rows 8 and 9, hence red at (1, 9) and black at (2, 9) and (0, 7).
    frame.fill({-5, 8, 7, 50}, Rgba{255, 0, 0});
    EXPECT_EQ(frame.pixel(0, 9), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(1, 9), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(2, 9), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(0, 7), (Rgba{0, 0, 0, 255}));

    // Storage is premultiplied: red 200 at alpha 128 is kept as 200 * 128 / 255 = 100.4, so 100 in
    // byte 2 (the R byte), and pixel() divides back out, which may be off by one.
    frame.fill(Rgba{200, 100, 50, 128});
    EXPECT_EQ(frame.row(0)[2], 100);  // 200 * 128 / 255, rounded
    EXPECT_EQ(frame.row(0)[3], 128);
    const Rgba back = frame.pixel(0, 0);
    EXPECT_NEAR(back.r, 200, 1);
    EXPECT_NEAR(back.b, 50, 1);
}

TEST(Frame, ReadsColourTexts) {
    const std::pair<const char*, Rgba> cases[] = {
        {"#d4d0c8", {0xd4, 0xd0, 0xc8}}, {"#FFFFFF", {255, 255, 255}}, {"#f00", {255, 0, 0}},
        {"", {}},  {"d4d0c8", {}}, {"#12345", {}}, {"#gg0000", {}},
    };
    // Only '#' followed by six or three hex digits parses; an empty text, a missing '#', five
    // digits or a non-hex digit all give a default Rgba, equal to the expected {}.
    for (const auto& [text, expected] : cases) EXPECT_EQ(rgba_from_text(text), expected) << text;
}

TEST(FramePlace, ClipsToBothFramesWhateverTheOffsets) {
    Frame source(4, 4, Rgba{0, 255, 0});
    source.fill({2, 0, 2, 4}, Rgba{0, 0, 255});  // right half blue

    // The area reaches outside the source and the landing place outside the target.
    Frame target(6, 6, Rgba{0, 0, 0});
    // Traced: the area's origin (1, -1) lands on (-1, 4), so source (sx, sy) maps to (sx - 2, sy +
    // 5). Clipping keeps source columns 1..3 and rows 0..2; column 1 falls at x -1 and rows 1 and
    // 2 at y 6 and 7, all outside, leaving only source (2, 0) and (3, 0) to land.
    frame_place(target, -1, 4, source, {1, -1, 4, 4}, BlendMode::Source);
    // Source (1..3, 0..2) lands at target x 0..2 (the column at -1 is cut), y 5 (rows below 6 are cut).
    EXPECT_EQ(target.pixel(0, 5), (Rgba{0, 0, 255}));  // source (2, 0)
    EXPECT_EQ(target.pixel(1, 5), (Rgba{0, 0, 255}));  // source (3, 0)
    EXPECT_EQ(target.pixel(2, 5), (Rgba{0, 0, 0}));    // beyond the source: untouched
    EXPECT_EQ(target.pixel(0, 4), (Rgba{0, 0, 0}));    // the area's row -1 has no pixels
    EXPECT_EQ(target.pixel(5, 0), (Rgba{0, 0, 0}));

    Frame untouched = target.clone();
    // Each of these places nothing: an offset past the target, a 4-wide source ending at x 0, and
    // an area starting at the source's width; the target must stay exactly as cloned.
    frame_place(target, 100, 100, source);
    frame_place(target, -4, 0, source);
    frame_place(target, 0, 0, source, {4, 0, 3, 3});
    EXPECT_EQ(test::max_channel_difference(target, untouched), 0);
}

TEST(FramePlace, BlendsByAlphaAndOpacity) {
    // Over mixes the half-white pixel into opaque black by its alpha times the opacity, so 255 *
    // 128 / 255 * 1.0 = 128 and about 64 at 0.5, while Source replaces the pixel outright, alpha
    // included.
    Frame half_white(1, 1, Rgba{255, 255, 255, 128});
    struct Case {
        BlendMode mode;
        double opacity;
        Rgba expected;  // on opaque black
    };
    const Case cases[] = {
        {BlendMode::Over, 1.0, {128, 128, 128, 255}},
        {BlendMode::Over, 0.5, {64, 64, 64, 255}},
        {BlendMode::Over, 0.0, {0, 0, 0, 255}},
        {BlendMode::Source, 1.0, {255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        Frame target(1, 1, Rgba{0, 0, 0});
        frame_place(target, 0, 0, half_white, c.mode, c.opacity);
        const Rgba got = target.pixel(0, 0);
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.opacity;
        EXPECT_NEAR(got.a, c.expected.a, 1) << c.opacity;
    }

    // An opaque picture at opacity 0.3 over white: 0.3 of red, 0.7 of white.
    Frame target(3, 3, Rgba{255, 255, 255});
    // Opacity alone weights an opaque picture: green is 0 * 0.3 + 255 * 0.7 = 178.5, expected as
    // 179 within one; red is 255 either way.
    frame_place(target, 0, 0, Frame(3, 3, Rgba{255, 0, 0}), BlendMode::Over, 0.3);
    EXPECT_EQ(target.pixel(1, 1).r, 255);
    EXPECT_NEAR(target.pixel(1, 1).g, 179, 1);
}

TEST(FrameCrop, CopiesTheAreaInsideTheSource) {
    Frame source = test::detailed_frame(20, 10, 3);
    // The 10 x 10 area from (15, 5) is cut to the 5 x 5 lying inside the 20 x 10 source; an area
    // starting at x 20 lies wholly outside and gives an empty frame.
    Frame cut = frame_crop(source, {15, 5, 10, 10});
    ASSERT_EQ(cut.width(), 5);
    ASSERT_EQ(cut.height(), 5);
    EXPECT_EQ(cut.pixel(4, 4), source.pixel(19, 9));
    EXPECT_EQ(cut.pixel(0, 0), source.pixel(15, 5));
    EXPECT_TRUE(frame_crop(source, {20, 0, 5, 5}).empty());
}

// The image library's Lanczos is the reference: zooms and the canvas fit
// must look as they always did.
TEST(FrameResize, MatchesTheImageLibrarysLanczos) {
    const Frame source = test::detailed_frame(300, 200, 3);
    auto wand = frame_to_wand(source);
    ASSERT_TRUE(wand.ok()) << wand.message();
    const std::pair<int, int> sizes[] = {{157, 113}, {640, 427}, {300, 100}, {31, 17}};
    for (const auto& [width, height] : sizes) {
        // Each size resizes a fresh clone of the wand, so the reference never starts from an
        // earlier result; the sizes shrink, enlarge and change the aspect ratio.
        MagickWandPtr reference = wand_clone(wand->get());
        ASSERT_EQ(MagickResizeImage(reference.get(), width, height, LanczosFilter, 1.0), MagickTrue);
        auto expected = frame_from_wand(reference.get());
        auto got = frame_resize(source, width, height);
        ASSERT_TRUE(got.ok()) << got.message();
        ASSERT_EQ(got->width(), width);
        ASSERT_EQ(got->height(), height);
        // At most 0.25 on average and 2 at worst per channel: rounding may differ, but a change of
        // filter would show.
        EXPECT_LE(test::mean_channel_difference(*got, *expected), 0.25) << width << "x" << height;
        EXPECT_LE(test::max_channel_difference(*got, *expected), 2) << width << "x" << height;
    }
    // An empty source or a zero target side must fail rather than produce a frame.
    EXPECT_FALSE(frame_resize(Frame(), 10, 10).ok());
    EXPECT_FALSE(frame_resize(source, 0, 10).ok());
}

// A zoom computes only the visible part of an enlargement: it must be that
// part of the whole, pixel for pixel, whichever pass goes first.
TEST(FrameResize, APartIsExactlyThatPartOfTheWhole) {
    const Frame source = test::detailed_frame(120, 80, 3);
    struct Case {
        int width, height;
        PixelRect window;
    };
    const Case cases[] = {
        {400, 300, {37, 101, 200, 150}},  // enlarged, horizontal pass first
        {130, 260, {10, 90, 100, 120}},   // vertical pass first
        {50, 40, {0, 0, 50, 40}},         // reduced, the whole
        {120, 200, {5, 7, 60, 60}},       // one axis kept
        {400, 300, {350, 280, 100, 100}}, // cut at the far corner
    };
    for (const Case& c : cases) {
        auto whole = frame_resize(source, c.width, c.height);
        auto part = frame_resize_part(source, c.width, c.height, c.window);
        ASSERT_TRUE(whole.ok() && part.ok()) << c.width << "x" << c.height;
        // The part's size is the window clipped to the whole result; the last case's window from
        // (350, 280) in a 400 x 300 result keeps 50 x 20.
        const PixelRect inside = rect_intersection(c.window, whole->bounds());
        ASSERT_EQ(part->width(), inside.width);
        ASSERT_EQ(part->height(), inside.height);
        // Exact equality rather than a tolerance: the part must use the same filter weights as the
        // whole.
        EXPECT_EQ(test::max_channel_difference(*part, frame_crop(*whole, inside)), 0) << c.width << "x" << c.height;
    }
    // A window starting at x 400 of a 400-wide result has nothing inside it and must fail.
    EXPECT_FALSE(frame_resize_part(source, 400, 300, {400, 0, 10, 10}).ok()) << "nothing of the picture";
}

// Small sizes come from a copy reduced once; they must look like a direct
// reduction of the picture, and sizes near the picture's stay direct.
TEST(PictureScaler, ReducedCopiesGiveWhatADirectResizeGives) {
    const Frame picture = test::detailed_frame(640, 360, 5);
    // One scaler serves every size in turn, so whatever reduced copy it keeps is shared across
    // these calls.
    PictureScaler scaler(picture);
    const std::pair<int, int> sizes[] = {{600, 338}, {150, 84}, {32, 18}, {1, 1}, {151, 85}};
    for (const auto& [width, height] : sizes) {
        auto scaled = scaler.resize(width, height);
        auto direct = frame_resize(picture, width, height);
        ASSERT_TRUE(scaled.ok() && direct.ok()) << width << "x" << height;
        ASSERT_EQ(scaled->width(), width);
        ASSERT_EQ(scaled->height(), height);
        // Every size, 1 x 1 included, must stay within a mean of 1.5 per channel of a direct
        // resize.
        EXPECT_LE(test::mean_channel_difference(*scaled, *direct), 1.5) << width << "x" << height;
        // Exact equality is required only above a quarter of the picture's width: of these sizes
        // just 600, since 600 * 4 > 640 while 151 * 4 = 604 is not.
        if (width * 4 > picture.width()) {
            EXPECT_EQ(test::max_channel_difference(*scaled, *direct), 0) << width;
        }
    }
}

TEST(FrameWand, RoundTripsThroughTheImageLibrary) {
    Frame frame(3, 2, Rgba{10, 200, 30});
    // One translucent pixel (alpha 64) makes the wand carry an alpha channel; its colour,
    // premultiplied in the frame, comes back within 2 after the division.
    frame.fill({1, 0, 1, 1}, Rgba{255, 128, 0, 64});
    auto wand = frame_to_wand(frame);
    ASSERT_TRUE(wand.ok());
    EXPECT_EQ(MagickGetImageAlphaChannel(wand->get()), MagickTrue);
    EXPECT_EQ(test::pixel_at(wand->get(), 0, 0), (std::array<int, 4>{10, 200, 30, 255}));
    const auto translucent = test::pixel_at(wand->get(), 1, 0);
    EXPECT_NEAR(translucent[0], 255, 2);
    EXPECT_NEAR(translucent[1], 128, 2);
    EXPECT_EQ(translucent[3], 64);

    auto back = frame_from_wand(wand->get());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(test::max_channel_difference(*back, frame), 0);

    // A fully opaque frame gives a wand without alpha, and an empty frame fails.
    auto opaque = frame_to_wand(Frame(2, 2, Rgba{1, 2, 3}));
    ASSERT_TRUE(opaque.ok());
    EXPECT_EQ(MagickGetImageAlphaChannel(opaque->get()), MagickFalse);
    EXPECT_FALSE(frame_to_wand(Frame()).ok());
}

TEST(FrameJpeg, EncodesBaseline420AtTheGivenQuality) {
    const Frame frame = test::detailed_frame(64, 48, 3);
    auto jpeg = frame_encode_jpeg(frame);
    ASSERT_TRUE(jpeg.ok()) << jpeg.message();
    ASSERT_GT(jpeg->size(), 2u);
    // A JPEG stream begins with the SOI marker bytes 0xFF, 0xD8.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);

    // libjpeg-turbo reads only the header here, to check the size and that chroma is subsampled
    // 4:2:0.
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = -1, colorspace = -1;
    ASSERT_EQ(tjDecompressHeader3(decoder, jpeg->data(), jpeg->size(), &width, &height, &subsampling, &colorspace), 0);
    tjDestroy(decoder);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(subsampling, TJSAMP_420);

    // Decoded by the image library, the picture is close to what was encoded, and its quality is 92.
    MagickWandPtr decoded = wand_new();
    ASSERT_EQ(MagickReadImageBlob(decoded.get(), jpeg->data(), jpeg->size()), MagickTrue);
    // The call passed no quality, so 92 is what the default must yield, as the library estimates
    // it from the decoded tables.
    EXPECT_EQ(MagickGetImageCompressionQuality(decoded.get()), 92u);
    auto back = frame_from_wand(decoded.get());
    ASSERT_TRUE(back.ok());
    EXPECT_NEAR(back->pixel(60, 40).b, frame.pixel(60, 40).b, 12);
    EXPECT_NEAR(back->pixel(10, 40).g, 40, 6);

    // An empty frame has nothing to encode and must fail.
    EXPECT_FALSE(frame_encode_jpeg(Frame()).ok());
}

TEST(FrameYuv, ConvertsToLimitedRangeBt601) {
    struct Case {
        Rgba color;
        int y, u, v;
    };
    const Case cases[] = {
        {{255, 255, 255}, 235, 128, 128},
        {{0, 0, 0}, 16, 128, 128},
        {{255, 0, 0}, 81, 90, 240},
        {{0, 0, 255}, 41, 240, 110},
    };
    std::vector<std::uint8_t> out;
    for (const Case& c : cases) {
        // An odd size: chroma planes round up.
        ASSERT_TRUE(yuv420p_convert(Frame(5, 3, c.color), out).ok());
        // A 5 x 3 frame has 15 luma samples and chroma planes of 3 x 2 (both sides rounded up), so
        // 15 + 6 + 6 = 27 bytes; out[15] is the first U, out[21] the first V and the last byte the
        // last V.
        ASSERT_EQ(out.size(), 15u + 2 * 3 * 2);
        EXPECT_NEAR(out[0], c.y, 1);
        EXPECT_NEAR(out[14], c.y, 1);
        EXPECT_NEAR(out[15], c.u, 1);
        EXPECT_NEAR(out[15 + 6], c.v, 1);
        EXPECT_NEAR(out.back(), c.v, 1);
    }
    // An even size takes exactly width * height * 3 / 2 bytes, and yuv420p_size must agree with
    // the converter.
    ASSERT_TRUE(yuv420p_convert(Frame(16, 8, Rgba{255, 255, 255}), out).ok());
    EXPECT_EQ(out.size(), yuv420p_size(16, 8));
    EXPECT_EQ(out.size(), 16u * 8 * 3 / 2);
    EXPECT_FALSE(yuv420p_convert(Frame(), out).ok());

    // Every sample of a detailed frame against BT.601 in floating point. Its
    // odd size runs every path: sixteen pixels at a time, eight, then one by
    // one, and the last row alone.
    constexpr int WIDTH = 43, HEIGHT = 9, CHROMA_WIDTH = 22, CHROMA_HEIGHT = 5;
    const Frame detailed = test::detailed_frame(WIDTH, HEIGHT, 3);
    ASSERT_TRUE(yuv420p_convert(detailed, out).ok());
    // The frame is opaque, so its premultiplied BGRA bytes equal the colour; index 2 is red, 1
    // green, 0 blue.
    auto channel = [&](int x, int y, int c) { return static_cast<double>(detailed.row(y)[x * 4 + c]); };
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            // BT.601 luma scaled to 16..235: the three weights sum to 219, so white gives 16 + 219
            // = 235.
            const double luma = 16 + (65.481 * channel(x, y, 2) + 128.553 * channel(x, y, 1) + 24.966 * channel(x, y, 0)) / 255;
            ASSERT_NEAR(out[static_cast<std::size_t>(y * WIDTH + x)], luma, 1.0) << x << "," << y;
        }
    const std::size_t chroma_plane = CHROMA_WIDTH * CHROMA_HEIGHT;
    for (int cy = 0; cy < CHROMA_HEIGHT; ++cy)
        for (int cx = 0; cx < CHROMA_WIDTH; ++cx) {
            double b = 0, g = 0, r = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // Each chroma sample averages a 2 x 2 block; at the odd last column (x 42) and
                    // last row (y 8) the clamp repeats the edge pixel, since chroma is 22 x 5.
                    const int x = std::min(2 * cx + dx, WIDTH - 1), y = std::min(2 * cy + dy, HEIGHT - 1);
                    b += channel(x, y, 0) / 4;
                    g += channel(x, y, 1) / 4;
                    r += channel(x, y, 2) / 4;
                }
            // U follows the whole luma plane and V follows U, each chroma plane CHROMA_WIDTH *
            // CHROMA_HEIGHT bytes long.
            const std::size_t at = WIDTH * HEIGHT + static_cast<std::size_t>(cy * CHROMA_WIDTH + cx);
            ASSERT_NEAR(out[at], 128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255, 1.0) << cx << "," << cy;
            ASSERT_NEAR(out[at + chroma_plane], 128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255, 1.0) << cx << "," << cy;
        }
}

}  // namespace
}  // namespace corvane
