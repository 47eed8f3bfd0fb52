/*
 * Tests logo placement and the two logo checks. logo_location turns a corner number into a
 * top-left offset. logo_choose judges a picked file by its content. logo_check tests the settings'
 * logo path against the video size and, only when asked for a preview, loads the placed logo into
 * the caller's optional. The fixture writes real PNG, CMYK JPEG and GIF files in SetUp, so the
 * fixture tests run against encoded pictures rather than file names.
 */
#include "image/logo.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace corvane {
namespace {

// With a 640 x 480 frame and a 50 x 100 logo, the far corner is 640 - 50 = 590 across and 480 -
// 100 = 380 down. Locations 7 and -1 land where 2 does, so numbers out of range are not rejected.
TEST(LogoLocation, PutsTheLogoInItsCorner) {
    const std::pair<int, LogoPosition> cases[] = {
        {0, {0, 0}}, {1, {0, 380}}, {2, {590, 0}}, {3, {590, 380}}, {7, {590, 0}}, {-1, {590, 0}}};
    for (const auto& [location, expected] : cases) {
        LogoPosition got = logo_location(location, 640, 480, 50, 100);
        EXPECT_EQ(got.x, expected.x) << location;
        EXPECT_EQ(got.y, expected.y) << location;
    }
}

class Logo : public ::testing::Test {
protected:
    void SetUp() override {
        // The PNG is 50 x 40, and the preview test's offsets depend on that. Settings start with
        // the logo on and a 480 x 360 video.
        png_ = test::write_temp("logo.png", test::encode_picture("PNG", 50, 40, "#ff0000"));
        MagickWandPtr cmyk = test::make_picture(20, 20, "#00ff00");
        // Converting to CMYK before the JPEG encode gives a file that must be refused for its
        // colour model, not its type.
        MagickTransformImageColorspace(cmyk.get(), CMYKColorspace);
        cmyk_ = test::write_temp("cmyk-logo.jpg", test::encode(cmyk.get(), "JPEG"));
        gif_ = test::write_temp("logo.gif", test::encode_picture("GIF", 20, 20, "#00ff00"));
        settings_.logoOn = true;
        settings_.logoPath = png_;
        settings_.videoWidth = 480;
        settings_.videoHeight = 360;
    }
    std::string png_, cmyk_, gif_;
    ProjectSettings settings_;
};

TEST_F(Logo, ChoosingAcceptsRgbPngAndJpegOnly) {
    std::string jpeg = test::write_temp("logo.jpg", test::encode_picture("JPEG", 20, 20, "#0000ff"));
    EXPECT_EQ(logo_choose(png_).value(), png_);
    EXPECT_EQ(logo_choose(jpeg).value(), jpeg);

    // Here a missing file is reported as Unsupported, whereas logo_check reports NotFound. Only
    // the CMYK JPEG gets Format.
    const std::pair<std::string, ErrorKind> refused[] = {
        {gif_, ErrorKind::Unsupported}, {test::temp_path("missing.png"), ErrorKind::Unsupported}, {cmyk_, ErrorKind::Format}};
    for (const auto& [path, kind] : refused) {
        auto chosen = logo_choose(path);
        ASSERT_FALSE(chosen.ok()) << path;
        EXPECT_EQ(chosen.kind(), kind) << path;
    }
    // Messages are compared exactly, so any change to the user-facing text must be copied here.
    EXPECT_EQ(logo_choose(gif_).message(), "选中的文件格式不受支持，请选择 PNG 或 JPG 格式的图片。");
    EXPECT_EQ(logo_choose(cmyk_).message(),
              "选择的图标文件是一个使用了[CMYK颜色模式]的JPG图片，请先将图标文件转换成[RGB颜色模式]后再使用。");
}

TEST_F(Logo, CheckRefusesMissingUnsupportedAndOversizedLogos) {
    std::optional<PreviewLogo> preview;
    struct Case {
        std::string path;
        ErrorKind kind;
        const char* message;
    };
    // The 500 x 300 logo exceeds the 480 x 360 video in width only, and that alone is enough for
    // Limit.
    const Case cases[] = {
        {test::temp_path("gone.png"), ErrorKind::NotFound, "选择的图标文件不存在，请重新选择"},
        {gif_, ErrorKind::Unsupported, "选中的文件格式不受支持，请选择 PNG 或 JPG 格式的图片。"},
        {test::write_temp("big.png", test::encode_picture("PNG", 500, 300, "#ffffff")), ErrorKind::Limit,
         "选择的图标尺寸过大(500 x 300)，请选择一个不大于 480 x 360 的图标。"},
    };
    for (const Case& c : cases) {
        settings_.logoPath = c.path;
        Status status = logo_check(settings_, false, preview);
        ASSERT_FALSE(status.ok()) << c.path;
        EXPECT_EQ(status.kind(), c.kind);
        EXPECT_EQ(status.message(), c.message);
    }
    settings_.logoPath = png_;
    EXPECT_TRUE(logo_check(settings_, false, preview).ok());
    EXPECT_FALSE(preview.has_value());  // a video job loads nothing
}

TEST_F(Logo, PreviewLoadsThePlacedLogoAndForgetsItWhenSwitchedOff) {
    std::optional<PreviewLogo> preview;
    // Position 3 is the bottom-right corner: 480 - 50 = 430 across and 360 - 40 = 320 down.
    settings_.logoPosition = 3;
    ASSERT_TRUE(logo_check(settings_, true, preview).ok());
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(MagickGetImageWidth(preview->image.get()), 50u);
    EXPECT_EQ(preview->x, 430);
    EXPECT_EQ(preview->y, 320);

    // A logo that no longer decodes keeps the one already loaded.
    settings_.logoPath = test::write_temp("broken-logo.png", std::vector<std::uint8_t>{
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 8, 0, 0, 0, 8, 8, 2});
    // The status stays ok even though the new file fails to decode, so in preview mode a decode
    // failure is not reported as an error.
    ASSERT_TRUE(logo_check(settings_, true, preview).ok());
    EXPECT_TRUE(preview.has_value());

    // Switching the logo off empties the preview instead of leaving the last image loaded.
    settings_.logoOn = false;
    ASSERT_TRUE(logo_check(settings_, true, preview).ok());
    EXPECT_FALSE(preview.has_value());
}

}  // namespace
}  // namespace corvane
