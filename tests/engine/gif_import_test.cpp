#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <variant>

#include "../support/temp_folder.h"
#include "engine/gif_import.h"
#include "image/gif_frames.h"

namespace corvane {
namespace {

using testing::TempFolder;

TEST(GifImport, ProgressTextPadsTheNumberAndGrowsItsBar) {
    struct Case {
        int k, n;
        std::string text;
        int ellipses;
    };
    // The text is 15 (n < 10), 17 or 19 columns wide; the bar fills half the rest at the end.
    const Case cases[] = {
        {1, 5, "导入图片: 1 / 5", 6},
        {5, 5, "导入图片: 5 / 5", 34},
        {3, 12, "导入图片:  3 / 12", 8},
        {7, 300, "导入图片:   7 / 300", 0},
        {300, 300, "导入图片: 300 / 300", 32},
    };
    for (const Case& c : cases) {
        std::string expected = c.text + " ";
        for (int i = 0; i < c.ellipses; ++i) expected += "…";
        EXPECT_EQ(gif_progress_text(c.k, c.n), expected) << c.k << "/" << c.n;
    }
}

TEST(GifImport, FrameNamesSkipFilesThatExistAndKeepCounting) {
    TempFolder folder;
    std::tm noon{};
    noon.tm_year = 126;
    noon.tm_mday = 13;
    noon.tm_hour = 12;
    noon.tm_min = 5;
    noon.tm_sec = 9;
    const std::time_t at = std::mktime(&noon);
    folder.write("12-05-09-1002.png", "someone else's");

    GifFrameNames names;
    auto first = names.create(folder.path(), "jpg", at);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, folder / "12-05-09-1001.jpg");
    auto second = names.create(folder.path(), "png", at);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path, folder / "12-05-09-1003.png") << "1002 is taken";
    EXPECT_EQ(testing::slurp(folder / "12-05-09-1002.png"), "someone else's");
    EXPECT_EQ(names.next_number(), 1004);
    EXPECT_FALSE(names.create(folder / "missing", "jpg", at));
}

TEST(GifImport, AcceptsGifNamesOfAnyCase) {
    for (auto [name, accepted] : {std::pair{"a.gif", true}, {"A.GIF", true}, {"a.Gif", true}, {"agif", false},
                                  {"a.gif.png", false}})
        EXPECT_EQ(is_gif_file_name(name), accepted) << name;
}

// A small GIF whose logical screen is `width` x `height` and whose `frames`
// frames are each one black pixel in the corner: a few bytes that unfold into
// whole pictures of the screen's size.
std::string one_pixel_frames(int width, int height, int frames) {
    std::string gif = "GIF89a";
    auto put16 = [&gif](int value) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    };
    put16(width), put16(height);
    gif += std::string("\x80\x00\x00", 3);               // a global table of two colours
    gif += std::string("\x00\x00\x00\xff\xff\xff", 6);  // black, white
    for (int i = 0; i < frames; ++i) {
        gif += ',';
        put16(0), put16(0), put16(1), put16(1);
        gif += std::string("\x00\x02\x02\x44\x01\x00", 6);  // no local table; clear, 0, end in 3-bit codes
    }
    gif += ';';
    return gif;
}

long peak_resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// A large screen is either refused at once, saying why, or imported frame by
// frame within a bounded memory, whatever the frames hold.
TEST(GifImport, LargeScreensAreRefusedWithTheirSizeOrImportedWithinBoundedMemory) {
    TempFolder folder;
    auto too_large = GifImport::open(folder.write("huge.gif", one_pixel_frames(8192, 8192, 2)));
    auto* refused = std::get_if<GifImport::Refused>(&too_large);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->why, GifImport::Refusal::TooLarge);
    EXPECT_NE(refused->detail.find("8192 x 8192"), std::string::npos) << refused->detail;

    auto opened = GifImport::open(folder.write("large.gif", one_pixel_frames(5000, 5000, 2)));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<GifImport>>(opened));
    GifImport& gif = *std::get<std::unique_ptr<GifImport>>(opened);
    EXPECT_EQ(gif.frame_count(), 2);
    GifFrameNames names;
    const long before = peak_resident_kb();
    int written = 0;
    for (;;) {
        Result<std::optional<std::string>> frame = gif.write_next_frame(folder.path(), names);
        ASSERT_TRUE(frame) << frame.message();
        if (!*frame) break;
        EXPECT_TRUE(frame->value().ends_with(".png"));
        ++written;
    }
    EXPECT_EQ(written, 2);
    const long grown_mb = (peak_resident_kb() - before) / 1024;
    EXPECT_LE(grown_mb, 5000LL * 5000 * GIF_BYTES_PER_PIXEL / (1 << 20)) << "MB while composing 5000 x 5000 frames";
}

}  // namespace
}  // namespace corvane
