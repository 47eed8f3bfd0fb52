/*
 * Checks that a new caption and a new picture item take their starting values from the project
 * settings and the font table.
 */
#include "model/picture_item.h"

#include <gtest/gtest.h>

#include "model/tables.h"

namespace corvane {
namespace {

// Two entries: captionFont 1 names 宋体, and any larger index is outside the table.
FontTable two_fonts() { return FontTable{{{"黑体", "/fonts/hei.ttc"}, {"宋体", "/fonts/song.ttc"}}}; }

TEST(NewCaption, TakesTheAlbumsCurrentCaptionStyle) {
    ProjectSettings settings;
    settings.captionsOn = true;
    settings.captionColorScheme = 7;  // pink box, white text
    settings.captionFont = 1;
    CaptionInfo caption = new_caption_info(settings, two_fonts());
    EXPECT_EQ(caption.enabled, 1);
    // No setting here sets a position, so 4 is where every new caption starts.
    EXPECT_EQ(caption.position, 4);
    EXPECT_EQ(caption.backgroundColor, 0x009D61FF);
    EXPECT_EQ(caption.textColor, 0x00FFFFFF);
    EXPECT_EQ(caption.fontName, "宋体");
    EXPECT_EQ(caption.text, "");

    settings.captionsOn = false;
    EXPECT_EQ(new_caption_info(settings, two_fonts()).enabled, 0);
}

TEST(NewCaption, FontNameFromWhatTheTableHolds) {
    ProjectSettings settings;
    settings.captionFont = 0;
    // An empty table leaves the font name empty; index 4 is past the two entries and gives the
    // first, 黑体.
    EXPECT_EQ(new_caption_info(settings, FontTable{}).fontName, "");
    settings.captionFont = 4;  // saved on a computer with more fonts
    EXPECT_EQ(new_caption_info(settings, two_fonts()).fontName, "黑体");
}

TEST(NewImageItem, DisplayNameIsThePartAfterTheLastSlash) {
    ImageItem item = new_image_item("/home/anna/图片/海边 1.jpg", ProjectSettings{}, two_fonts());
    EXPECT_EQ(item.path, "/home/anna/图片/海边 1.jpg");
    EXPECT_EQ(item.fileName, "海边 1.jpg");
    EXPECT_EQ(item.animationIndex, ANIM_NONE);
    EXPECT_EQ(item.animationName, "无动画");
    // With default settings the caption takes the box colour of scheme 8.
    EXPECT_EQ(item.caption.backgroundColor, CAPTION_COLOR_SCHEMES[8].boxColor);
}

}  // namespace
}  // namespace corvane
