/*
 * Tests the status-bar texts for picture count, video and audio length and the selection, and the
 * rule for fitting the pause to the music. album_of builds albums whose pictures are never read,
 * since lengths come from the picture count and the pause setting.
 */
#include "engine/status.h"

#include <gtest/gtest.h>

#include "../video/video_fixtures.h"

namespace corvane {
namespace {

using testing::plain_item;

// `count` pictures without animation (never read: lengths come from counting), two seconds each.
Album album_of(int count) {
    Album album;
    for (int i = 0; i < count; ++i) album.pictures.push_back(plain_item("/nowhere/" + std::to_string(i) + ".jpg"));
    // With this pause every picture lasts two seconds, so ten pictures make 00:00:20.
    set_pause_index(album.settings, 21);  // "2.0秒"
    return album;
}

TEST(StatusTexts, CountsAndLengths) {
    Album album = album_of(10);
    EXPECT_EQ(picture_count_text(album), "10 张图片");
    EXPECT_EQ(*video_length_text(album), "视频长度: 00:00:20");
    EXPECT_EQ(picture_count_text(Album{}), "0 张图片");
    EXPECT_EQ(*video_length_text(Album{}), "视频长度: 00:00:00");

    MusicList music;
    EXPECT_EQ(audio_length_text(music), "音频长度: 00:00:00");
    // The lengths add to 3750.5, shown as 00:00:03: they are milliseconds, and the total is cut to
    // whole seconds, not rounded.
    music.add("a.mp3", 1500.0f, 44100);
    music.add("b.mp3", 2250.5f, 48000);
    EXPECT_EQ(audio_length_text(music), "音频长度: 00:00:03");
}

TEST(StatusTexts, SelectionTextFollowsTheSelection) {
    testing::TempFolder folder;
    const std::string photo = folder / "photo.jpg";
    testing::write_solid_jpeg(photo, 1920, 1080, "#336699");
    Album album = album_of(0);
    album.pictures = {plain_item(photo), plain_item(folder / "gone.jpg")};

    // No selection gives an empty text, several give only a count, one readable picture adds its
    // size, and an unreadable one keeps only the animation length and names its path in
    // `information`.
    EXPECT_EQ(selection_status(album, {})->text, "");
    EXPECT_EQ(selection_status(album, {0, 1})->text, "选中了 2 张图片");

    Result<SelectionStatus> one = selection_status(album, {0});
    ASSERT_TRUE(one.ok());
    EXPECT_NE(one->text.find("1920"), std::string::npos) << one->text;
    EXPECT_TRUE(one->text.ends_with(", 动画长度: 2.00秒")) << one->text;
    EXPECT_FALSE(one->information);

    Result<SelectionStatus> gone = selection_status(album, {1});
    ASSERT_TRUE(gone.ok());
    EXPECT_EQ(gone->text, ", 动画长度: 2.00秒");
    EXPECT_EQ(gone->information, "无法识别的图片:\r\n" + (folder / "gone.jpg"));
}

TEST(StatusTexts, PauseIsFittedOnlyWhenTheAlbumAsksForIt) {
    Album album = album_of(10);
    album.music.add("/music/a.mp3", 40000.0f, 44100);
    struct Case {
        bool music;
        bool fitPause;
        bool fitted;
    };
    // Fitting needs both music on and fitPauseToMusic; the pause frames change only in the case
    // that fits.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        Album changed = album;
        changed.settings.musicOn = c.music;
        changed.settings.fitPauseToMusic = c.fitPause;
        Result<std::optional<PauseFit>> fit = fit_pause_if_due(changed);
        ASSERT_TRUE(fit.ok());
        EXPECT_EQ(fit->has_value(), c.fitted);
        EXPECT_EQ(changed.settings.pauseFrames != album.settings.pauseFrames, c.fitted);
    }
}

}  // namespace
}  // namespace corvane
