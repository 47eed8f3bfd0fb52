#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures.h"
#include "image/gif_frames.h"
#include "image/image.h"

namespace corvane {
namespace {

// Makes a GIF with the image library's command-line tool from its arguments.
std::string make_gif(const std::string& name, const std::string& arguments) {
    std::string path = test::temp_path(name);
    std::string command = "convert " + arguments + " -loop 0 '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

std::array<int, 4> pixel(const GifFrame& frame, int x, int y) {
    const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

constexpr std::array<int, 4> RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, CLEAR{0, 0, 0, 0};

TEST(GifFrames, EveryFrameIsComposedOverTheOnesBefore) {
    // A full red frame, a blue square placed at (5, 5) that stays, then one
    // that is cleared away again, then a last 1x1 frame.
    std::string gif = make_gif("composed.gif",
                               "-size 40x30 xc:red -dispose none "
                               "\\( -size 10x10 xc:blue -set page +5+5 \\) "
                               "-dispose background \\( -size 4x4 xc:blue -set page +30+20 \\) "
                               "-dispose none \\( -size 1x1 xc:blue -set page +0+0 \\)");
    Result<std::unique_ptr<GifFrameReader>> opened = GifFrameReader::open(gif);
    ASSERT_TRUE(opened) << opened.message();
    GifFrameReader& reader = **opened;
    EXPECT_EQ(reader.frame_count(), 4);
    EXPECT_EQ(reader.width(), 40);
    EXPECT_EQ(reader.height(), 30);

    const GifFrame* frame = nullptr;
    struct Probe {
        int x, y;
        std::array<int, 4> colour;
    };
    const std::vector<std::vector<Probe>> expected = {
        {{0, 0, RED}, {6, 6, RED}, {39, 29, RED}},
        {{0, 0, RED}, {5, 5, BLUE}, {14, 14, BLUE}, {15, 15, RED}},
        {{5, 5, BLUE}, {31, 21, BLUE}},
        {{0, 0, BLUE}, {5, 5, BLUE}, {31, 21, CLEAR}},  // the third frame's square was cleared
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k + 1));
        Result<const GifFrame*> more = reader.next();
        ASSERT_TRUE(more) << more.message();
        ASSERT_TRUE(*more);
        frame = *more;
        ASSERT_EQ(frame->rgba.size(), 40u * 30u * 4u);
        for (const Probe& p : expected[k]) EXPECT_EQ(pixel(*frame, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    EXPECT_TRUE(frame->has_transparency()) << "the cleared square is transparent";
    Result<const GifFrame*> end = reader.next();
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, nullptr);
}

TEST(GifFrames, TransparencyDecidesTheFormatAndBothEncode) {
    std::string opaque = make_gif("opaque.gif", "-size 8x8 xc:red xc:blue");
    std::string holes = make_gif("holes.gif", "-size 8x8 xc:none -fill red -draw 'point 1,1' xc:blue");
    for (auto [path, transparent] : {std::pair{opaque, false}, std::pair{holes, true}}) {
        SCOPED_TRACE(path);
        auto reader = GifFrameReader::open(path);
        ASSERT_TRUE(reader) << reader.message();
        Result<const GifFrame*> frame = (*reader)->next();
        ASSERT_TRUE(frame && *frame);
        EXPECT_EQ((*frame)->has_transparency(), transparent);
        // Both formats, read back by the image library: the same pixels, white under the holes of a JPEG.
        for (GifFrameFormat format : {GifFrameFormat::Png, GifFrameFormat::Jpeg}) {
            auto bytes = encode_gif_frame(**frame, format);
            ASSERT_TRUE(bytes) << bytes.message();
            const std::string written = test::write_temp(format == GifFrameFormat::Png ? "frame.png" : "frame.jpg", *bytes);
            auto picture = image_read_picture(written, "#00ff00");
            ASSERT_TRUE(picture) << picture.message();
            EXPECT_EQ(MagickGetImageWidth(picture->get()), 8u);
            const bool png = format == GifFrameFormat::Png;
            const std::array<int, 4> probe = test::pixel_at(picture->get(), 6, 6);  // away from the red point
            if (!transparent) {
                EXPECT_NEAR(probe[0], 255, 8);
                EXPECT_NEAR(probe[2], 0, 8);
            } else {
                // The PNG keeps the hole (the reader fills it with its colour), the JPEG shows white there.
                EXPECT_NEAR(probe[1], 255, 8);
                EXPECT_NEAR(probe[0], png ? 0 : 255, 8);
            }
        }
    }
}

TEST(GifFrames, BrokenFilesFailOrStopAtTheBreak) {
    // Not a GIF, and a GIF cut in its first frame: refused.
    EXPECT_FALSE(GifFrameReader::open(test::write_temp("fake.gif", test::encode_picture("PNG", 4, 4, "red"))));
    std::string whole = make_gif("whole.gif", "-size 30x30 xc:red plasma:fractal plasma:fractal");
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string tiny(bytes.substr(0, 20));
    EXPECT_FALSE(GifFrameReader::open(test::write_temp("tiny.gif", {reinterpret_cast<const std::uint8_t*>(tiny.data()), tiny.size()})));

    // Cut inside the last frame: the frames before it are all there.
    std::string cut(bytes.substr(0, bytes.size() - 40));
    auto reader = GifFrameReader::open(test::write_temp("cut.gif", {reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size()}));
    ASSERT_TRUE(reader) << reader.message();
    EXPECT_EQ((*reader)->frame_count(), 2);
    int frames = 0;
    while (true) {
        auto more = (*reader)->next();
        ASSERT_TRUE(more) << more.message();
        if (!*more) break;
        ++frames;
    }
    EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace corvane
