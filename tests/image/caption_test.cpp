/*
 * Tests caption_layout, which turns text metrics and a caption style into a box size, position,
 * gravity and outline choice, and caption_measure and caption_render, which measure and draw the
 * caption with a real font file. Layout cases are arithmetic on a 400×400 frame unless noted;
 * rendering tests need an installed font and are skipped without one. A box and text of one colour
 * give an outlined caption on a transparent box instead of a solid box.
 */
#include "image/caption.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "model/font_table.h"

namespace corvane {
namespace {

using test::pixel_at;

CaptionStyle style_of(const char* box, const char* text, int position) {
    CaptionStyle style;
    style.boxColor = box;
    style.textColor = text;
    style.position = position;
    return style;
}

struct LayoutCase {
    const char* name;
    int width, height;
    TextMetrics metrics;
    CaptionStyle style;
    CaptionLayout expected;
};

TEST(CaptionLayout, SizesTheBoxAndPlacesItByPosition) {
    const TextMetrics text{100, 30};
    const char* black = "#000000";
    const char* white = "#ffffff";
    // For metrics 100×30 a solid box is 114×45 (whole advance 101 plus 13) and an outlined one
    // 104×35. The centred box sits at x = 200 − 57 = 143, 60 above the bottom: 400 − 45 − 60 =
    // 295. Positions above 8 or below 0 fall back to centred. Edge positions 0–3 touch the side,
    // widen the box by 6 to 120 and set East or West gravity with text at 7; inset positions 5–8
    // keep 24 from both edges, so bottom right is 400 − 114 − 24 = 262 and 400 − 45 − 24 = 331.
    const LayoutCase cases[] = {
        {"solid, centred", 400, 400, text, style_of(black, white, 4), {114, 45, 143, 295, CenterGravity, 1, 1, false}},
        {"fractional height", 400, 400, {100, 30.5}, style_of(black, white, 4),
         {114, 46, 143, 294, CenterGravity, 1, 1, false}},
        {"outlined, centred", 400, 400, text, style_of(white, white, 4), {104, 35, 148, 305, CenterGravity, 1, 1, true}},
        {"position above 8", 400, 400, text, style_of(black, white, 9), {114, 45, 143, 295, CenterGravity, 1, 1, false}},
        {"negative position", 400, 400, text, style_of(black, white, -1),
         {114, 45, 143, 295, CenterGravity, 1, 1, false}},
        {"edge top left", 400, 400, text, style_of(black, white, 0), {120, 45, 0, 24, EastGravity, 7, 1, false}},
        {"edge bottom left", 400, 400, text, style_of(black, white, 1), {120, 45, 0, 331, EastGravity, 7, 1, false}},
        {"edge top right", 400, 400, text, style_of(black, white, 2), {120, 45, 280, 24, WestGravity, 7, 1, false}},
        {"edge bottom right", 400, 400, text, style_of(black, white, 3), {120, 45, 280, 331, WestGravity, 7, 1, false}},
        {"inset top left", 400, 400, text, style_of(black, white, 5), {114, 45, 24, 24, CenterGravity, 1, 1, false}},
        {"inset bottom left", 400, 400, text, style_of(black, white, 6), {114, 45, 24, 331, CenterGravity, 1, 1, false}},
        {"inset top right", 400, 400, text, style_of(black, white, 7), {114, 45, 262, 24, CenterGravity, 1, 1, false}},
        {"inset bottom right", 400, 400, text, style_of(black, white, 8),
         {114, 45, 262, 331, CenterGravity, 1, 1, false}},
        {"720p margins scale", 1280, 720, text, style_of(black, white, 5),
         {114, 45, 24 * 3.2, 24 * 1.8, CenterGravity, 1, 1, false}},
        {"720p edge widened by 6 sx", 1280, 720, text, style_of(black, white, 0),
         {133, 45, 0, 24 * 1.8, EastGravity, 7, 1, false}},
        {"outlined edge not widened", 1280, 720, text, style_of(white, white, 2),
         {104, 35, 1176, 24 * 1.8, WestGravity, 1, 1, true}},
    };
    // Margins scale with the frame: at 1280×720 the 24 inset becomes 24 × 3.2 across and 24 × 1.8
    // down, and the edge widening 6 × 3.2 = 19.2 gives 114 + 19 = 133; an outlined box at an edge
    // is not widened, so it sits at 1280 − 104 = 1176 with text at 1.
    for (const LayoutCase& c : cases) {
        CaptionLayout got = caption_layout(c.width, c.height, c.metrics, c.style);
        const CaptionLayout& want = c.expected;
        EXPECT_EQ(got.boxWidth, want.boxWidth) << c.name;
        EXPECT_EQ(got.boxHeight, want.boxHeight) << c.name;
        EXPECT_DOUBLE_EQ(got.x, want.x) << c.name;
        EXPECT_DOUBLE_EQ(got.y, want.y) << c.name;
        EXPECT_EQ(got.gravity, want.gravity) << c.name;
        EXPECT_EQ(got.textX, want.textX) << c.name;
        EXPECT_EQ(got.outlined, want.outlined) << c.name;
    }

    // Margins of 0.1 give 40 pixels on a 400 frame, so the bottom-right box moves to 400 − 114 −
    // 40 and 400 − 45 − 40.
    CaptionStyle wide_margins = style_of(black, white, 8);
    wide_margins.margins = {0.1f, 0.1f, 0.1f, 0.1f, 0.2f};
    CaptionLayout got = caption_layout(400, 400, text, wide_margins);
    EXPECT_DOUBLE_EQ(got.x, 400 - 114 - 40);
    EXPECT_DOUBLE_EQ(got.y, 400 - 45 - 40);
}

class CaptionRender : public ::testing::Test {
protected:
    // Fonts come from the machine; the test is skipped when none is found, and the "黑体" entry
    // supplies the font path for every style.
    void SetUp() override {
        fonts_ = build_font_table();
        if (fonts_.empty()) GTEST_SKIP() << "no caption font installed (scripts/install-deps.sh installs them)";
        font_path_ = fonts_.entry_for("黑体")->path;
    }

    CaptionStyle style(const char* box, const char* text, int position) {
        CaptionStyle s = style_of(box, text, position);
        s.fontPath = font_path_;
        return s;
    }

    FontTable fonts_;
    std::string font_path_;
};

TEST_F(CaptionRender, SolidBoxFollowsTheMetricsOfACjkFont) {
    const std::string text = "黑底白字";
    CaptionStyle solid = style("#000000", "#ffffff", 4);
    auto metrics = caption_measure(text, solid.fontPath, solid.fontSize);
    ASSERT_TRUE(metrics.ok()) << metrics.message();
    // Four full-width characters of 36 points.
    EXPECT_NEAR(metrics->advance, 4 * 36, 4 * 36 * 0.1);
    EXPECT_GT(metrics->height, 36 * 0.9);

    auto overlay = caption_render(400, 400, text, solid);
    ASSERT_TRUE(overlay.ok()) << overlay.message();
    CaptionLayout layout = caption_layout(400, 400, *metrics, solid);
    const Frame& box = overlay->frame;
    EXPECT_EQ(box.width(), layout.boxWidth);
    EXPECT_EQ(box.height(), layout.boxHeight);
    // The box width is the advance plus 1, cut to a whole number, plus 13: an advance of 144.4
    // gives 145 + 13 = 158.
    EXPECT_EQ(layout.boxWidth, static_cast<int>(metrics->advance + 1) + 13);
    // The halving is integer division, so an odd width of 159 puts the box at 200 − 79 = 121.
    EXPECT_DOUBLE_EQ(overlay->x, 200 / 1 - layout.boxWidth / 2);
    EXPECT_DOUBLE_EQ(overlay->y, 400 - layout.boxHeight - 60);
    EXPECT_EQ(overlay->outlined, 0);

    // Black padding all round, white strokes in the middle.
    EXPECT_EQ(box.pixel(2, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(box.pixel(layout.boxWidth - 3, layout.boxHeight - 3), (Rgba{0, 0, 0, 255}));
    int white = 0;
    // Counts bright pixels across the middle row; more than five means text was drawn.
    for (int x = 0; x < layout.boxWidth; ++x) white += box.pixel(x, layout.boxHeight / 2).r > 200;
    EXPECT_GT(white, 5);

    // A project's font that this computer lacks is drawn with the first entry.
    const FontEntry* fallback = fonts_.entry_for("不存在的字体");
    ASSERT_NE(fallback, nullptr);
    solid.fontPath = fallback->path;
    EXPECT_TRUE(caption_render(400, 400, text, solid).ok());
}

TEST_F(CaptionRender, OneColourSchemesDrawOutlinedTextOnTransparency) {
    const std::pair<const char*, int> schemes[] = {{"#ffffff", 0}, {"#000000", 255}};  // outline black, white
    // Only nearly opaque pixels are counted, leaving out the transparent background; each scheme
    // must show both its outline colour and its text colour.
    for (const auto& [color, outline] : schemes) {
        auto overlay = caption_render(400, 400, "白色", style(color, color, 4));
        ASSERT_TRUE(overlay.ok()) << overlay.message();
        const Frame& box = overlay->frame;
        EXPECT_EQ(overlay->outlined, 1);
        EXPECT_EQ(box.pixel(0, 0).a, 0);
        int outline_pixels = 0, text_pixels = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const Rgba p = box.pixel(x, y);
                if (p.a < 250) continue;
                outline_pixels += p.r == outline;
                text_pixels += p.r == 255 - outline;
            }
        EXPECT_GT(outline_pixels, 20) << color;
        EXPECT_GT(text_pixels, 20) << color;
    }
}

TEST_F(CaptionRender, OnlyThePinkBoxIsSharpened) {
    // A box colour one step away from the pink one draws the same caption unsharpened.
    auto pink = caption_render(400, 400, "粉底白字", style("#ff619d", "#ffffff", 4));
    auto near_pink = caption_render(400, 400, "粉底白字", style("#ff619e", "#ffffff", 4));
    auto outlined_pink = caption_render(400, 400, "粉底白字", style("#ff619d", "#ff619d", 4));
    ASSERT_TRUE(pink.ok() && near_pink.ok() && outlined_pink.ok());
    // Pink text on a pink box is still drawn outlined.
    EXPECT_EQ(outlined_pink->outlined, 1);
    // A one-step colour change moves a channel by 1, so more than 50 pixels differing by over 12
    // in summed channels show the pink box is drawn differently beyond its colour.
    int changed = 0;
    for (int y = 0; y < pink->frame.height(); ++y)
        for (int x = 0; x < pink->frame.width(); ++x) {
            const Rgba a = pink->frame.pixel(x, y), b = near_pink->frame.pixel(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
        }
    EXPECT_GT(changed, 50);
}

TEST(CaptionRenderErrors, MissingFontOrEmptyTextIsAnErrorNotACrash) {
    CaptionStyle style = style_of("#000000", "#ffffff", 4);
    style.fontPath = test::temp_path("no-such-font.ttf");
    auto missing = caption_render(400, 400, "字", style);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("no-such-font.ttf"), std::string::npos);
    // Empty text also gives an error result.
    EXPECT_FALSE(caption_render(400, 400, "", style).ok());
}

}  // namespace
}  // namespace corvane
