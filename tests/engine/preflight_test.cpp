// The generate and preview commands' checks, in their order, and the plan they make.
#include "engine/preflight.h"

#include <filesystem>

#include "engine_fixture.h"
#include "video/sequencer.h"

namespace corvane {
namespace {

using testing::EngineTest;

TEST_F(EngineTest, PreflightChecksRunInOrder) {
    // Steps apply cumulatively, each clearing the previous refusal, so one album walks through
    // every check in order.
    ProjectSettings& settings = session->album.settings;
    const std::string bigLogo = picture("logo.jpg", "#ffffff", 600, 600);
    const std::string missingMusic = folder / "gone.mp3";

    struct Step {
        const char* what;
        std::function<void()> change;  // applied before the check, cumulatively
        std::optional<PreflightCheck> refusedBy;
        std::string message;
    };
    const Step steps[] = {
        {"empty album", [] {}, PreflightCheck::Pictures, NO_PICTURES_MESSAGE},
        {"pictures, no size; logo and music broken too", [&] {
             // Logo and music are broken together with adding pictures, yet the size check still
             // refuses first, so it runs before both.
             add_pictures(2);
             settings.logoOn = true;
             settings.logoPath = bigLogo;
             session->album.music.add(missingMusic, 1000.f, 44100);
         },
         PreflightCheck::VideoSize, "请选择视频尺寸"},
        {"a size", [&] { set_video_size(*session, {256, 256}); }, PreflightCheck::Logo,
         "选择的图标尺寸过大(600 x 600)，请选择一个不大于 256 x 256 的图标。"},
        {"no logo", [&] { settings.logoOn = false; }, PreflightCheck::Music, ""},
        {"no music", [&] { settings.musicOn = false; }, std::nullopt, ""},
        {"every picture file gone", [&] { std::filesystem::remove(folder / "p.jpg"); }, PreflightCheck::Pictures,
         NO_PICTURE_READABLE_MESSAGE},
        {"one of them back", [&] { session->album.pictures[1].path = picture("back.jpg"); }, std::nullopt, ""},
    };
    // Removing p.jpg alone leaves every picture unreadable, and that check comes after music,
    // since the earlier steps passed it.
    for (const Step& step : steps) {
        step.change();
        Preflight checked = prepare_video(session->album, 0);
        if (!step.refusedBy) {
            EXPECT_TRUE(checked.passed()) << step.what << ": " << checked.refusal->message;
            continue;
        }
        ASSERT_FALSE(checked.passed()) << step.what;
        EXPECT_EQ(checked.refusedBy, *step.refusedBy) << step.what;
        if (!step.message.empty()) {
            EXPECT_EQ(checked.refusal->message, step.message) << step.what;
        }
        // A music refusal names the offending row, here 0, and the file name in brackets.
        if (checked.refusedBy == PreflightCheck::Music) {
            EXPECT_EQ(checked.musicRow, 0);
            EXPECT_NE(checked.refusal->message.find("[gone.mp3]"), std::string::npos);
        }
    }
}

TEST_F(EngineTest, ALogoIsAcceptedOrRefusedWithTheCaptionOfItsBox) {
    const std::string jpeg = picture("logo.jpg");
    // A readable JPEG is accepted and its path returned unchanged, while text named logo.png is
    // refused as Unsupported despite its extension.
    EXPECT_EQ(accept_logo_file(jpeg).value(), jpeg);
    const std::string text = folder.write("logo.png", "not a picture");
    Result<std::string> refused = accept_logo_file(text);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.kind(), ErrorKind::Unsupported);
    EXPECT_EQ(refused.message(), "选中的文件格式不受支持，请选择 PNG 或 JPG 格式的图片。");

    // Unsupported gets its own caption; the other kinds share one.
    const std::pair<ErrorKind, const char*> captions[] = {{ErrorKind::Unsupported, "错误"},
                                                          {ErrorKind::Format, "提示"},
                                                          {ErrorKind::NotFound, "提示"},
                                                          {ErrorKind::Limit, "提示"}};
    for (const auto& [kind, caption] : captions) EXPECT_STREQ(logo_message_caption(kind), caption);
}

TEST_F(EngineTest, PlanGivesLengthPicturesAndTheProposedName) {
    add_pictures(3);
    set_video_size(*session, {320, 240});
    session->album.settings.defaultNameMode = DefaultNameMode::FirstPictureName;
    // Without animations each picture lasts 2 s, so three give 6 s; the proposed name is the first
    // picture's file name without extension, and with no music the sample rate stays -1.
    for (ImageItem& item : session->album.pictures) item.animationIndex = ANIM_NONE;
    Preflight checked = prepare_video(session->album, 0);
    ASSERT_TRUE(checked.passed()) << checked.refusal->message;
    EXPECT_EQ(checked.plan.pictureLimit, 3);
    EXPECT_EQ(checked.plan.durationText, "00:00:06.000");  // three still pictures of 2 s
    EXPECT_EQ(checked.plan.proposedName, "p");
    EXPECT_EQ(checked.plan.mp3SampleRate, -1);

    // An .mp4 extension is kept in any case, any other name gets .mp4 appended, and the path is
    // normalised.
    EXPECT_EQ(video_file_path("/v/clip.MP4"), "/v/clip.MP4");
    EXPECT_EQ(video_file_path("/v/clip.avi"), "/v/clip.avi.mp4");
    EXPECT_EQ(video_file_path("/v/../w/clip"), "/w/clip.mp4");
}

}  // namespace
}  // namespace corvane
