/*
 * Checks the fixed lookup tables and the helpers around them: pause times with their frame counts,
 * the video size list with its custom entries, size text parsing, caption colour schemes and
 * caption font sizes. Pause values go through a text form and back before frames are counted, so
 * these tests pin the truncation and rounding at each step.
 */
#include "model/tables.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

TEST(PauseTimes, FrameColumnFollowsTheTruncatingRule) {
    // The table has 38 rows; every row's stored frame count must equal what pause_frames_of
    // computes from its seconds.
    ASSERT_EQ(PAUSE_TIMES.size(), 38u);
    for (const PauseTime& pause : PAUSE_TIMES)
        EXPECT_EQ(pause_frames_of(pause.seconds), pause.frames) << pause.label;
}

TEST(PauseTimes, RoundedLabelsKeepTheirOwnValues) {
    struct Case {
        int index;
        std::string_view label;
        int frames;
    };
    // Labels are rounded, while the stored seconds may not be: "2.6秒" gives 64 frames, not the 65
    // that 2.6 × 25 would give.
    for (const Case& c : {Case{0, "0.1秒", 2}, Case{1, "0.12秒", 3}, Case{2, "0.16秒", 4},
                          Case{21, "2.0秒", 50}, Case{24, "2.6秒", 64}, Case{37, "8.0秒", 200}}) {
        const PauseTime& pause = PAUSE_TIMES[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(pause.label, c.label);
        EXPECT_EQ(pause.frames, c.frames) << c.label;
        // set_pause_index must fill the index, seconds and frames together from the same table
        // row.
        ProjectSettings settings;
        set_pause_index(settings, c.index);
        EXPECT_EQ(settings.pauseIndex, c.index);
        EXPECT_EQ(settings.pauseSeconds, pause.seconds) << c.label;
        EXPECT_EQ(settings.pauseFrames, c.frames) << c.label;
    }
}

TEST(PauseTimes, FreePauseTextIsReadBackAtTwoDecimals) {
    struct Case {
        float fitted;
        std::string_view text;
        int frames;
    };
    // 0.04 s lies just below 0.04 in single precision: times 25 stays below one frame.
    for (const Case& c : {Case{0.06f, "0.06秒", 1}, Case{0.04f, "0.04秒", 0},
                          Case{0.061f, "0.06秒", 1}, Case{2.2f, "2.20秒", 55},
                          Case{2.999f, "3.00秒", 75}}) {
        // 2.999 is shown as "3.00秒" and read back as 3.00, which gives 75 frames, so frames come
        // from the rounded text and not from the fitted value.
        std::string text = pause_text_of(c.fitted);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(pause_frames_of(pause_seconds_of_text(text)), c.frames) << text;
    }
    // Text holding only the unit reads back as zero seconds.
    EXPECT_EQ(pause_seconds_of_text("秒"), 0.0f);

    ProjectSettings settings;
    // A free value is stored as parsed, and its frames are truncated: 0.04 s gives 0 frames.
    set_pause_seconds(settings, pause_seconds_of_text("0.04秒"));
    EXPECT_EQ(settings.pauseSeconds, 0.04f);
    EXPECT_EQ(settings.pauseFrames, 0);
}

TEST(VideoSizeList, IndexGivesTheParsedSize) {
    VideoSizeList list;
    // There are 19 entries: the first has an empty label and the last is the custom entry. The
    // cases show that index 0 gives the same 400x400 size as index 1.
    ASSERT_EQ(list.count(), 19);
    EXPECT_EQ(list.entries().front().label, "");
    EXPECT_EQ(list.entries().back().label, "自定义...");
    EXPECT_EQ(list.entries()[16].label, " 720p (1280 x  720)");

    struct Case {
        int index;
        std::optional<VideoSize> size;
    };
    // size_at gives no size for the custom entry or for any index outside the list.
    for (const Case& c : {Case{0, VideoSize{400, 400}}, Case{1, VideoSize{400, 400}},
                          Case{2, VideoSize{480, 270}}, Case{10, VideoSize{750, 1000}},
                          Case{17, VideoSize{1920, 1080}}, Case{18, std::nullopt},
                          Case{-1, std::nullopt}, Case{19, std::nullopt}})
        EXPECT_EQ(list.size_at(c.index), c.size) << c.index;
    // Every entry between the first and the custom entry must have even width and height.
    for (int i = 1; i < list.custom_index(); ++i) {
        std::optional<VideoSize> size = list.size_at(i);
        ASSERT_TRUE(size) << i;
        EXPECT_TRUE(size->width % 2 == 0 && size->height % 2 == 0) << i;
    }
}

TEST(VideoSizeList, FindComparesSizeTextsExactly) {
    VideoSizeList list;
    // find compares sizeText and not label, and is case-sensitive, so "1280X720" and the shown
    // label both fail. An empty text matches entry 0.
    EXPECT_EQ(list.find("1280x720"), 16);
    EXPECT_EQ(list.find("400x400"), 1);
    EXPECT_EQ(list.find(""), 0);
    EXPECT_EQ(list.find("1280X720"), std::nullopt);
    EXPECT_EQ(list.find(" 720p (1280 x  720)"), std::nullopt);
    EXPECT_EQ(list.find("自定义..."), std::nullopt);
}

TEST(VideoSizeList, CustomSizeIsInsertedOnceBeforeTheCustomEntry) {
    VideoSizeList list;
    // The new size goes just before the custom entry, which moves from 18 to 19.
    EXPECT_EQ(list.add_custom({1000, 500}), 18);
    EXPECT_EQ(list.entries()[18].label, "1000x500");
    EXPECT_EQ(list.entries().back().label, "自定义...");
    EXPECT_EQ(list.custom_index(), 19);
    EXPECT_EQ(list.size_at(18), (VideoSize{1000, 500}));

    EXPECT_EQ(list.find("1000x500"), 18);
    // Adding the same size again returns its existing index and does not grow the list.
    EXPECT_EQ(list.add_custom({1000, 500}), 18);
    EXPECT_EQ(list.count(), 20);

    EXPECT_EQ(list.add_custom({1280, 720}), 16);  // a preset is found, not added
    EXPECT_EQ(list.add_custom({500, 1000}), 19);  // later sizes go after the earlier ones
    EXPECT_EQ(list.entries()[18].sizeText, "1000x500");
    EXPECT_EQ(list.count(), 21);
}

TEST(SizeText, ParsesNumberSeparatorNumber) {
    struct Case {
        std::string_view text;
        std::optional<VideoSize> size;
    };
    // 'x' or '*' separates the numbers; spaces and signs are accepted before a number but not
    // before the separator, and a number too large to hold is refused.
    for (const Case& c : {Case{"1920x1080", VideoSize{1920, 1080}}, Case{"640*480", VideoSize{640, 480}},
                          Case{" 800x 600", VideoSize{800, 600}}, Case{"+8x-6", VideoSize{8, -6}},
                          Case{"800", std::nullopt}, Case{"800x", std::nullopt},
                          Case{"800 x 600", std::nullopt}, Case{"x600", std::nullopt},
                          Case{"", std::nullopt}, Case{"99999999999x2", std::nullopt}})
        EXPECT_EQ(parse_size_text(c.text), c.size) << c.text;
    EXPECT_EQ(size_text_of({1000, 500}), "1000x500");
}

TEST(CaptionColorSchemes, ColoursAreHeldRedInTheLowByte) {
    // The bytes are reversed so that red ends up in the low byte: 0xff619d gives 0x009D61FF.
    EXPECT_EQ(windows_color(0xff619d), 0x009D61FF);
    struct Case {
        int index;
        std::string_view label, box, text;
    };
    for (const Case& c : {Case{0, "黑底白字", "#000000", "#ffffff"},
                          Case{2, "黑底蓝字", "#000000", "#0080ff"},
                          Case{6, "白底绿字", "#ffffff", "#004000"},
                          Case{7, "粉底白字", "#ff619d", "#ffffff"},
                          Case{12, "黄色", "#ff8000", "#ff8000"}}) {
        const CaptionColorScheme& scheme = CAPTION_COLOR_SCHEMES[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(scheme.label, c.label);
        EXPECT_EQ(color_text_of(scheme.boxColor), c.box) << c.label;
        EXPECT_EQ(color_text_of(scheme.textColor), c.text) << c.label;
    }
}

TEST(CaptionColorSchemes, OneColourSchemesAreOutlined) {
    // Only the schemes from index 8 on are outlined.
    for (std::size_t i = 0; i < CAPTION_COLOR_SCHEMES.size(); ++i)
        EXPECT_EQ(is_outlined(CAPTION_COLOR_SCHEMES[i]), i >= 8) << CAPTION_COLOR_SCHEMES[i].label;
}

TEST(Tables, IndexOutsideTheTableGivesTheStartEntry) {
    // The fallback is not entry 0: index 14 and index -1 both give "白色", and font index 13 gives
    // 36 while index 0 gives 12.
    EXPECT_EQ(caption_color_scheme(7).label, "粉底白字");
    EXPECT_EQ(caption_color_scheme(14).label, "白色");
    EXPECT_EQ(caption_color_scheme(-1).label, "白色");
    EXPECT_EQ(caption_font_size(0), 12);
    EXPECT_EQ(caption_font_size(12), 64);
    EXPECT_EQ(caption_font_size(13), 36);
}

}  // namespace
}  // namespace corvane
