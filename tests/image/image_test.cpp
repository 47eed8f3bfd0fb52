/*
 * Exercises the picture-loading layer built on the image library: fitting geometry and canvases,
 * reading files with colour-space conversion, alpha flattening and error texts, refusing oversized
 * PNGs within a memory bound, reduced loading of large pictures, thumbnails with their border,
 * info text, and reading and writing files by extension. Its oversized PNGs are built by hand with
 * zlib so that a small file declares a huge image, and the peak resident size from getrusage is
 * compared before and after a read to show that refusal or reduction happened without holding the
 * whole picture. Files go through the fixtures' private temporary folder.
 */
#include "image/image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include "fixtures.h"
#include "image/sniff.h"

namespace corvane {
namespace {

using test::pixel_at;

// Canvas and picture size in, expected scaled size and top-left offset out.
struct FitCase {
    int canvas_width, canvas_height, width, height;
    CanvasPlacement expected;
};

TEST(FitCanvas, ShrinksKeepingTheRatioAndNeverEnlarges) {
    // The scale is the smaller side ratio, never above 1, each side kept at least one pixel, and
    // the picture centred with offsets rounded down: 4000 x 3000 in 1280 x 720 scales by 720 /
    // 3000 to 960 x 720 at x (1280 - 960) / 2 = 160; 401 x 399 in 400 x 400 gives height 398 and y
    // 1; 1921 x 1081 is limited by 1080 / 1081, giving width 1919 and x 0.
    const FitCase cases[] = {
        {1280, 720, 4000, 3000, {960, 720, 160, 0}},
        {1280, 720, 3000, 4000, {540, 720, 370, 0}},
        {640, 480, 300, 200, {300, 200, 170, 140}},
        {400, 400, 400, 400, {400, 400, 0, 0}},
        {400, 400, 1000, 500, {400, 200, 0, 100}},
        {400, 400, 401, 399, {400, 398, 0, 1}},
        {400, 400, 10000, 1, {400, 1, 0, 199}},  // never below one pixel
        {400, 400, 1, 10000, {1, 400, 199, 0}},
        {1920, 1080, 1921, 1081, {1919, 1080, 0, 0}},
    };
    for (const FitCase& c : cases) {
        CanvasPlacement got = image_fit_geometry(c.canvas_width, c.canvas_height, c.width, c.height);
        EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
        EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
    }
}

TEST(FitCanvas, PlacesThePictureOnTheFillColour) {
    MagickWandPtr small = test::make_picture(300, 200, "#ff0000");
    // A 300 x 200 picture is not enlarged and sits at (170, 140), so its last pixel is (469, 339);
    // the probes on each side of both corners check the exact placement over the black fill.
    auto canvas = image_fit_canvas(640, 480, small.get(), "#000000");
    ASSERT_TRUE(canvas.ok()) << canvas.message();
    EXPECT_EQ(MagickGetImageWidth(canvas->get()), 640u);
    EXPECT_EQ(MagickGetImageHeight(canvas->get()), 480u);
    EXPECT_EQ(pixel_at(canvas->get(), 170, 140), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(canvas->get(), 469, 339), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(canvas->get(), 169, 140), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(canvas->get(), 470, 339), (std::array<int, 4>{0, 0, 0, 255}));

    MagickWandPtr wide = test::make_picture(1000, 500, "#00ff00");
    // The 1000 x 500 picture becomes 400 x 200 at y 100, so row 99 is white fill and row 100 green
    // picture; the test expects the passed wand itself to be resized, so a caller must not reuse
    // it at its old size.
    canvas = image_fit_canvas(400, 400, wide.get(), "#ffffff");
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(MagickGetImageWidth(wide.get()), 400u);  // resized in place
    EXPECT_EQ(pixel_at(canvas->get(), 200, 99)[1], 255);
    EXPECT_EQ(pixel_at(canvas->get(), 200, 99)[0], 255);  // white above the picture
    EXPECT_EQ(pixel_at(canvas->get(), 200, 100)[0], 0);
}

TEST(ReadPicture, ConvertsCmykToSrgbWithoutInvertingColours) {
    MagickWandPtr red = test::make_picture(64, 48, "#e01010");
    // The JPEG is written in CMYK so the read must convert it; the probe checks that red stays red
    // rather than coming out inverted.
    ASSERT_NE(MagickTransformImageColorspace(red.get(), CMYKColorspace), MagickFalse);
    std::string path = test::write_temp("cmyk.jpg", test::encode(red.get(), "JPEG"));
    ASSERT_TRUE(image_is_cmyk(path));

    auto picture = image_read_picture(path, "#ffffff");
    ASSERT_TRUE(picture.ok()) << picture.message();
    EXPECT_EQ(MagickGetImageColorspace(picture->get()), sRGBColorspace);
    auto canvas = image_fit_canvas(32, 24, picture->get(), "#ffffff");
    ASSERT_TRUE(canvas.ok());
    auto [r, g, b, a] = pixel_at(canvas->get(), 16, 12);
    EXPECT_GT(r, 200);
    EXPECT_LT(g, 50);
    EXPECT_LT(b, 50);

    // An RGB JPEG is not CMYK, and a missing file reports false rather than failing.
    EXPECT_FALSE(image_is_cmyk(test::write_temp("rgb.jpg", test::encode_picture("JPEG", 8, 8, "#e01010"))));
    EXPECT_FALSE(image_is_cmyk(test::temp_path("missing.jpg")));
}

TEST(ReadPicture, FlattensTransparencyOntoTheFillButIgnoresBmpAlpha) {
    // Transparent red: the colour is there, only the alpha hides it.
    MagickWandPtr clear = test::make_picture(8, 8, "rgba(255,0,0,0)");
    ASSERT_NE(MagickGetImageAlphaChannel(clear.get()), MagickFalse);
    std::string png = test::write_temp("clear.png", test::encode(clear.get(), "PNG"));
    std::string bmp = test::write_temp("clear.bmp", test::encode(clear.get(), "BMP"));

    // Flattened onto white or black, the fully transparent PNG shows only the fill, as opaque grey
    // level 255 or 0.
    for (const char* fill : {"#ffffff", "#000000"}) {
        auto picture = image_read_picture(png, fill);
        ASSERT_TRUE(picture.ok()) << picture.message();
        int level = fill[1] == 'f' ? 255 : 0;
        EXPECT_EQ(pixel_at(picture->get(), 4, 4), (std::array<int, 4>{level, level, level, 255})) << fill;
    }
    // The BMP's alpha is ignored: the hidden red shows as opaque red, and even activating an alpha
    // channel afterwards still reads opaque, so the read dropped the alpha values.
    auto picture = image_read_picture(bmp, "#ffffff");
    ASSERT_TRUE(picture.ok()) << picture.message();
    EXPECT_EQ(pixel_at(picture->get(), 4, 4), (std::array<int, 4>{255, 0, 0, 255}));
    MagickSetImageAlphaChannel(picture->get(), ActivateAlphaChannel);
    EXPECT_EQ(pixel_at(picture->get(), 4, 4), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(ReadPicture, ReportsBrokenFilesWithTheReadFailureText) {
    std::vector<std::uint8_t> truncated = test::encode_picture("PNG", 40, 40, "#123456");
    truncated.resize(truncated.size() / 2);
    // A missing file, a PNG cut in half, text named .jpg and a GIF header with no image: each must
    // fail.
    const std::string paths[] = {
        test::temp_path("missing.png"),
        test::write_temp("truncated.png", truncated),
        test::write_temp("text.jpg", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}),
        test::write_temp("fake.gif", std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0}),
    };
    for (const std::string& path : paths) {
        auto picture = image_read_picture(path, "#ffffff");
        ASSERT_FALSE(picture.ok()) << path;
        // Every failure starts with the same fixed prefix from the read call and must carry more
        // text after it.
        EXPECT_EQ(picture.message().rfind("MagickReadImage() 发生错误：\n\nimage unknown 205 ", 0), 0u)
            << picture.message();
        EXPECT_GT(picture.message().size(), std::string("MagickReadImage() 发生错误：\n\nimage unknown 205 ").size());
    }
}

// A width x height PNG of `color_type` whose first `rows` rows are `row`
// (its filter byte first), compressed as they are written: a few hundred
// kilobytes however many pixels they expand to.
std::vector<std::uint8_t> png_of_rows(std::uint32_t width, std::uint32_t height, std::uint32_t rows,
                                      std::uint8_t color_type, const std::vector<std::uint8_t>& row) {
    // The PNG signature, then chunks each made of a 4-byte big-endian length, the 4-byte type, the
    // data and a CRC-32 over type and data.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(std::uint8_t(data.size() >> shift));
        std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(std::uint8_t(crc >> shift));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(std::uint8_t(value >> shift));
    // Bit depth 8, the given colour type, then compression, filter and interlace methods all 0.
    ihdr.insert(ihdr.end(), {8, color_type, 0, 0, 0});
    chunk("IHDR", ihdr);

    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // Rows are fed one at a time at best compression and only the last call asks Z_FINISH, so rows
    // must be at least one for the stream to end; the inner loop drains the 1 MiB buffer again
    // whenever a call fills it completely.
    std::vector<std::uint8_t> idat(1 << 20), compressed;
    for (std::uint32_t y = 0; y < rows; ++y) {
        stream.next_in = const_cast<std::uint8_t*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = idat.data();
            stream.avail_out = static_cast<uInt>(idat.size());
            deflate(&stream, flush);
            compressed.insert(compressed.end(), idat.data(), idat.data() + (idat.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk("IDAT", compressed);
    chunk("IEND", {});
    return png;
}

// A width x height greyscale PNG whose pixel data is a real zlib stream of
// zeros. Only the first `rows` rows are compressed, for a bomb refused at its
// header.
std::vector<std::uint8_t> png_bomb(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
    // Colour type 0 is greyscale; each row is its filter byte 0 followed by width zero samples.
    return png_of_rows(width, height, rows, 0, std::vector<std::uint8_t>(width + 1, 0));
}

long peak_resident_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's peak resident size, in kilobytes on Linux; being a high-water
    // mark, a difference shows only growth past any earlier peak.
    return usage.ru_maxrss;
}

TEST(ReadPicture, RefusesDecompressionBombsWithinBoundedMemory) {
    // Too wide for the limits; within them but beyond the pixel cache's bounds.
    const std::array<std::uint32_t, 3> bombs[] = {{30000, 30000, 64}, {16000, 16000, 16000}};
    for (auto [width, height, rows] : bombs) {
        std::vector<std::uint8_t> bytes = png_bomb(width, height, rows);
        // Both files stay under 2 MiB, so any large growth in memory would come from decoding, not
        // from the file.
        ASSERT_LT(bytes.size(), 2u << 20);
        std::string path = test::write_temp("bomb.png", bytes);
        long before = peak_resident_kb();
        auto picture = image_read_picture(path, "#ffffff");
        ASSERT_FALSE(picture.ok()) << width;
        EXPECT_NE(picture.message().find("MagickReadImage() 发生错误"), std::string::npos);
        EXPECT_NE(picture.message().find(std::to_string(width) + " x " + std::to_string(height) + " pixels exceeds"),
                  std::string::npos)
            << picture.message();
        // Refusal may raise peak memory by less than 128 MiB (128 * 1024 KB).
        EXPECT_LT(peak_resident_kb() - before, 128 * 1024) << "peak memory grew while refusing " << width;
        auto thumbnail = image_make_thumbnail(path);
        ASSERT_FALSE(thumbnail.ok());
        // The thumbnail path must report the same file as Limit, a size refusal, not as a broken
        // format.
        EXPECT_EQ(thumbnail.kind(), ErrorKind::Limit) << thumbnail.message();  // too large, not broken
    }
}

TEST(ReadPicture, APngTooLargeForThePixelCacheIsShownReducedWithinBoundedMemory) {
    // 6000 x 6000, red on the left half and blue on the right: within the
    // size limits, but whole it would take 343 MiB of the library's cache.
    const std::uint32_t side = 6000;
    std::vector<std::uint8_t> row(1 + side * 3, 0);
    // Colour type 2 rows are a filter byte and 3 bytes per pixel; offset 0 sets red for the left
    // 3000 pixels and offset 2 blue for the rest.
    for (std::uint32_t x = 0; x < side; ++x) row[1 + x * 3 + (x < side / 2 ? 0 : 2)] = 255;
    const std::string path = test::write_temp("large.png", png_of_rows(side, side, side, 2, row));
    const long before = peak_resident_kb();

    // 6000 x 6000 fits 1280 x 720 as 720 x 720 at x (1280 - 720) / 2 = 280, spanning x 280..999,
    // so x 279 and 1000 are fill while 300 and 980 fall in the red and blue halves.
    auto frame = image_fit_picture(path, 1280, 720, "#000000");
    ASSERT_TRUE(frame.ok()) << frame.message();
    EXPECT_EQ(frame->pixel(279, 360), (Rgba{0, 0, 0}));  // the picture lands 720 x 720 at x 280
    EXPECT_EQ(frame->pixel(300, 360), (Rgba{255, 0, 0}));
    EXPECT_EQ(frame->pixel(980, 360), (Rgba{0, 0, 255}));
    EXPECT_EQ(frame->pixel(1000, 360), (Rgba{0, 0, 0}));
    auto thumbnail = image_make_thumbnail(path);
    ASSERT_TRUE(thumbnail.ok()) << thumbnail.message();
    // The thumbnail is 144 x 144 RGBA; row 72 is read at column 20 for red (channel 0) and at
    // column 120 for blue (channel 2).
    EXPECT_EQ(thumbnail->rgba[(72 * 144 + 20) * 4], 255);  // red at the left
    EXPECT_EQ(thumbnail->rgba[(72 * 144 + 120) * 4 + 2], 255);  // blue at the right
    // Both reduced reads together may raise peak memory by less than 64 MiB.
    EXPECT_LT(peak_resident_kb() - before, 64 * 1024) << "the picture was held whole";

    // What needs the whole picture says it is too large.
    auto whole = image_read_picture(path, "#000000");
    // image_read_picture needs the whole picture and must refuse it, naming the size, the memory
    // needed and the limit.
    ASSERT_FALSE(whole.ok());
    EXPECT_NE(whole.message().find("picture of 6000 x 6000 pixels needs 343 MiB, more than the 256 MiB"),
              std::string::npos)
        << whole.message();
}

TEST(Thumbnail, FitsTheBoxInsideAGreyBorder) {
    // A 2000 x 1000 blue picture in the 144 x 144 thumbnail: a one-pixel grey border leaves 142 x
    // 142, the picture becomes 142 x 71 at y (142 - 71) / 2 = 35, so it fills thumbnail rows 36 to
    // 106, with white above and below.
    std::string path = test::write_temp("wide.jpg", test::encode_picture("JPEG", 2000, 1000, "#0000ff"));
    auto thumbnail = image_make_thumbnail(path);
    ASSERT_TRUE(thumbnail.ok()) << thumbnail.message();
    ASSERT_EQ(thumbnail->width, THUMB_WIDTH);
    ASSERT_EQ(thumbnail->height, THUMB_HEIGHT);
    ASSERT_EQ(thumbnail->rgba.size(), 144u * 144u * 4u);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &thumbnail->rgba[(static_cast<std::size_t>(y) * 144 + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Corner and edge pixels carry the border colour #d4d0c8.
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{0xd4, 0xd0, 0xc8, 255}));
    EXPECT_EQ(at(143, 100), (std::array<int, 4>{0xd4, 0xd0, 0xc8, 255}));
    // 142 x 71 inside the border, rows 36 to 106.
    EXPECT_EQ(at(72, 35), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_LT(at(72, 36)[0], 30);
    EXPECT_GT(at(72, 36)[2], 220);
    EXPECT_LT(at(72, 106)[0], 30);
    EXPECT_EQ(at(72, 107), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_LT(at(1, 72)[0], 30);

    // Thumbnail geometry follows the fitting rule inside the border: 100 x 50 is not enlarged and
    // sits at (21, 46); 5000 x 10 keeps at least one row, at y (142 - 1) / 2 = 70.
    const std::pair<std::array<int, 4>, CanvasPlacement> geometry[] = {
        {{142, 142, 2000, 1000}, {142, 71, 0, 35}},
        {{142, 142, 1000, 2000}, {71, 142, 35, 0}},
        {{142, 142, 100, 50}, {100, 50, 21, 46}},
        {{142, 142, 5000, 10}, {142, 1, 0, 70}},
    };
    for (const auto& [in, out] : geometry) {
        CanvasPlacement got = image_thumbnail_geometry(in[0], in[1], in[2], in[3]);
        EXPECT_EQ(std::tie(got.width, got.height, got.x, got.y), std::tie(out.width, out.height, out.x, out.y))
            << in[2] << "x" << in[3];
    }
}

TEST(Thumbnail, RefusesAnimationsAndReportsUnreadableFiles) {
    MagickWandPtr frames = test::make_picture(20, 10, "#ff0000");
    MagickWandPtr second = test::make_picture(20, 10, "#00ff00");
    MagickAddImage(frames.get(), second.get());
    MagickResetIterator(frames.get());
    while (MagickNextImage(frames.get()) != MagickFalse) MagickSetImageDelay(frames.get(), 10);
    std::vector<std::uint8_t> gif = test::encode(frames.get(), "GIF");
    std::string animation = test::write_temp("animation.gif", gif);
    EXPECT_EQ(image_sniff_type(animation), PictureType::Animation);
    auto thumbnail = image_make_thumbnail(animation);
    ASSERT_FALSE(thumbnail.ok());
    EXPECT_EQ(thumbnail.kind(), ErrorKind::Animated);

    // Without a delay the frames are not an animation; the last one is shown.
    MagickResetIterator(frames.get());
    while (MagickNextImage(frames.get()) != MagickFalse) MagickSetImageDelay(frames.get(), 0);
    EXPECT_TRUE(image_make_thumbnail(test::write_temp("still.gif", test::encode(frames.get(), "GIF"))).ok());

    // Three bytes of a PNG signature: a Format error whose message starts with the thumbnail read
    // prefix and includes a fixed hint text.
    auto broken = image_make_thumbnail(test::write_temp("broken.png", std::vector<std::uint8_t>{0x89, 'P', 'N'}));
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.kind(), ErrorKind::Format);
    EXPECT_EQ(broken.message().rfind("图片读取失败@生成缩略图：\n\n", 0), 0u);
    EXPECT_NE(broken.message().find("可能当前系统不支持软件在[含有中文的文件夹]中运行！"), std::string::npos);
}

TEST(InfoText, ComesFromAFullDecodeOrSaysTheFileIsNoPicture) {
    std::vector<std::uint8_t> bytes = test::encode_picture("PNG", 30, 20, "#808080");
    auto text = image_info_text(test::write_temp("info.png", bytes));
    ASSERT_TRUE(text.ok());
    // The text for a good file must equal picture_info_text built from the decoded size, the
    // format name and the file's byte count.
    EXPECT_EQ(*text, picture_info_text(30, 20, "PNG", static_cast<std::int64_t>(bytes.size())));

    auto bad = image_info_text(test::write_temp("bad.png", std::vector<std::uint8_t>{0x89, 'P', 0, 0}));
    ASSERT_FALSE(bad.ok());
    // A file that does not decode gets a fixed message instead.
    EXPECT_EQ(bad.message(), "注意: 这不是一个有效的图片");
}

TEST(ReadWriteFile, KeepsEveryFrameAndWritesTheFormatOfTheExtension) {
    MagickWandPtr frames = test::make_picture(6, 4, "#ff0000");
    MagickWandPtr second = test::make_picture(6, 4, "#0000ff");
    MagickAddImage(frames.get(), second.get());
    auto read = image_read_file(test::write_temp("two.gif", test::encode(frames.get(), "GIF")));
    ASSERT_TRUE(read.ok()) << read.message();
    // image_read_file keeps both frames of the GIF.
    EXPECT_EQ(MagickGetNumberImages(read->get()), 2u);

    // The format follows the extension, upper case included; each written file must read back at
    // width 6.
    for (const char* name : {"frame.jpg", "frame.PNG", "frame.bmp", "frame.gif"}) {
        std::string path = test::temp_path(name);
        ASSERT_TRUE(image_write_file(read->get(), path).ok()) << name;
        auto back = image_read_file(path);
        ASSERT_TRUE(back.ok()) << name;
        EXPECT_EQ(MagickGetImageWidth(back->get()), 6u) << name;
    }
    EXPECT_EQ(image_sniff_type(test::temp_path("frame.PNG")), PictureType::Png);
    struct stat written {};
    ASSERT_EQ(::stat(test::temp_path("frame.PNG").c_str(), &written), 0);
    // Written files get mode 0600.
    EXPECT_EQ(written.st_mode & 0777, 0600u) << "readable by its owner only";
    // A .tiff name is refused, and so is a path whose folder does not exist.
    EXPECT_FALSE(image_write_file(read->get(), test::temp_path("frame.tiff")).ok());
    EXPECT_FALSE(image_write_file(read->get(), test::temp_path("no-such-folder/frame.png")).ok());
}

}  // namespace
}  // namespace corvane
