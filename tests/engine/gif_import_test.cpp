#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "../support/temp_folder.h"
#include "engine/gif_import.h"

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

}  // namespace
}  // namespace corvane
