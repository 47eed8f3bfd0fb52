#include "video/video_length.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

#include "animations/animation_run.h"
#include "model/tables.h"
#include "video_fixtures.h"

namespace corvane {
namespace {

using testing::plain_item;

// An album of `count` pictures without animation (the files are never read:
// lengths come from counting) with `pause` seconds each.
Album album_of(int count, float pause, int code = ANIM_NONE) {
    Album album;
    for (int i = 0; i < count; ++i)
        album.pictures.push_back(plain_item("/nowhere/" + std::to_string(i) + ".jpg", code));
    set_pause_seconds(album.settings, pause);
    return album;
}

void set_music(Album& album, float seconds) {
    album.music.clear();
    album.music.add("/music/a.mp3", seconds * 1000.0f * 0.5f, 44100);
    album.music.add("/music/b.mp3", seconds * 1000.0f * 0.5f, 44100);
    album.settings.loopPicturesToMusic = true;
}

TEST(VideoLength, MusicLengthSumsTheFiles) {
    MusicList music;
    EXPECT_EQ(music_length(music), 0.0f);
    music.add("a.mp3", 1500.0f, 44100);
    music.add("b.mp3", 2250.5f, 48000);
    EXPECT_FLOAT_EQ(music_length(music), 3.7505f);
}

struct LoopCase {
    int pictures;
    float pause;
    float music;
    int loopAnimation;
    int expectedPictures;
    float expectedSeconds;
};

void check_loop_counts(std::initializer_list<LoopCase> cases) {
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::make_tuple(c.pictures, c.pause, c.music, c.loopAnimation)));
        Album album = album_of(c.pictures, c.pause);
        album.settings.loopAnimationIndex = c.loopAnimation;
        set_music(album, c.music);
        Result<LoopCount> count = loop_picture_count(album);
        ASSERT_TRUE(count.ok()) << count.message();
        EXPECT_EQ(count->pictures, c.expectedPictures);
        EXPECT_FLOAT_EQ(count->seconds, c.expectedSeconds);
        EXPECT_FLOAT_EQ(*video_length(album), c.expectedSeconds);
    }
}

TEST(VideoLength, PicturesRepeatUntilTheyPassTheMusic) {
    check_loop_counts({
        // Passes at 46 s, in another whole second than 45 s: that picture is dropped.
        {10, 2.0f, 45.0f, ANIM_NONE, 22, 44.0f},
        // Passes at 45.6 s, within second 45: that picture stays.
        {10, 0.4f, 45.5f, ANIM_NONE, 114, 45.6f},
        // Music shorter than the pictures: one pass.
        {10, 2.0f, 15.0f, ANIM_NONE, 10, 20.0f},
        // Pictures without frames never reach the music.
        {3, 0.0f, 10.0f, ANIM_NONE, 3, 0.0f},
    });
}

TEST(VideoLength, LoopAnimationLengthensEveryRepeatedPass) {
    if (!generator_of(31)) GTEST_SKIP() << "the fade is not drawn by this build yet";
    check_loop_counts({
        {10, 2.0f, 45.0f, 31, 22, 45.36f},
        {10, 0.4f, 45.5f, 31, 99, 45.72f},
        {10, 2.0f, 15.0f, 31, 10, 20.0f},
    });
}

TEST(VideoLength, LoopingNeedsBothSwitchesAndMusic) {
    Album album = album_of(10, 2.0f);
    album.settings.loopAnimationIndex = ANIM_NONE;
    set_music(album, 45.0f);
    EXPECT_FLOAT_EQ(*video_length(album), 44.0f);
    album.settings.musicOn = false;
    EXPECT_FLOAT_EQ(*video_length(album), 20.0f);
    album.settings.musicOn = true;
    album.settings.loopPicturesToMusic = false;
    EXPECT_FLOAT_EQ(*video_length(album), 20.0f);
    EXPECT_EQ(stream_extent(album)->pictures, 10);
}

TEST(PauseFitting, IncreasingSearchStopsAtTheCloserPause) {
    // (60 - 16) / 20 = 2.2 s gives 44 s; the search climbs to 3.00 s, exactly 60 s.
    Album album = album_of(20, 2.0f);
    set_music(album, 60.0f);
    Result<std::optional<PauseFit>> fit = fit_pause_to_music(album);
    ASSERT_TRUE(fit.ok() && *fit);
    EXPECT_EQ((*fit)->pauseText, "3.00秒");
    EXPECT_FLOAT_EQ((*fit)->videoSeconds, 60.0f);
    EXPECT_FLOAT_EQ(album.settings.pauseSeconds, 3.0f);
    EXPECT_EQ(album.settings.pauseFrames, 75);
}

TEST(PauseFitting, StepsBackWhenThePauseBeforeWasCloser) {
    // 60.9 s over 20 pictures: from 3.05 s on, 76 frames a picture make 60.8 s (0.1 s short);
    // 3.08 s is 3.0799999 in single precision and still gives 76 frames; 3.09 s gives
    // 77 frames, 61.6 s, 0.7 s over: further off, so the search steps back to 3.08 s.
    Album album = album_of(20, 2.0f);
    set_music(album, 60.9f);
    Result<std::optional<PauseFit>> fit = fit_pause_to_music(album);
    ASSERT_TRUE(fit.ok() && *fit);
    EXPECT_EQ((*fit)->pauseText, "3.08秒");
    EXPECT_FLOAT_EQ((*fit)->videoSeconds, 60.8f);
    EXPECT_EQ(album.settings.pauseFrames, 76);
}

TEST(PauseFitting, TooShortMusicGivesTheSmallestPauseNotANegativeOne) {
    for (float music : {0.0f, 0.3f}) {
        Album album = album_of(10, 2.0f);
        set_music(album, music);
        Result<std::optional<PauseFit>> fit = fit_pause_to_music(album);
        ASSERT_TRUE(fit.ok() && *fit);
        EXPECT_EQ((*fit)->pauseText, "0.06秒");
        EXPECT_EQ(album.settings.pauseFrames, 1);
    }
    Album empty;
    set_music(empty, 30.0f);
    EXPECT_FALSE(*fit_pause_to_music(empty));
    EXPECT_EQ(empty.settings.pauseFrames, 50) << "an album without pictures is left as it is";
}

TEST(PauseFitting, DecreasingSearchWhenAnimationsAreLong) {
    const int zoom = 1;  // 21 transition frames: 0.84 s, longer than the estimate's 0.8 s
    if (!generator_of(zoom)) GTEST_SKIP() << "the zooms are not drawn by this build yet";
    Album album = album_of(10, 2.0f, zoom);
    set_music(album, 3.0f);
    // (3 - 8) / 10 < 0.061: the estimate is clamped and the video is already longer.
    ASSERT_TRUE(fit_pause_to_music(album).ok());
    EXPECT_EQ(album.settings.pauseFrames, 1);

    set_music(album, 30.0f);
    // (30 - 8) / 10 = 2.2 s: 55 + 21 frames = 30.4 s, longer; the search shortens the pause
    // until the video is at most 30 s.
    Result<std::optional<PauseFit>> fit = fit_pause_to_music(album);
    ASSERT_TRUE(fit.ok() && *fit);
    EXPECT_LE((*fit)->videoSeconds, 30.0f);
    EXPECT_GT((*fit)->videoSeconds, 29.0f);
}

TEST(PauseFitting, LongMusicIsFittedOrRefusedWithoutWalkingEveryStep) {
    struct Case {
        int pictures;
        float musicSeconds;
        const char* pauseText;  // empty: refused as too long
    };
    for (const Case& c : std::initializer_list<Case>{
             {1, 50000.0f, "50000.00秒"},
             {3, 90000.0f, "30000.00秒"},
             {1, 99999.0f, "99999.00秒"},  // near the longest pause the field shows
             {1, 270000.0f, ""},               // 75 hours for one picture
             {1000, 1.0e8f, ""},               // a pause past the longest for every picture
             {1, 1.0e12f, ""},
         }) {
        SCOPED_TRACE(::testing::PrintToString(std::make_tuple(c.pictures, c.musicSeconds)));
        Album album = album_of(c.pictures, 2.0f);
        set_music(album, c.musicSeconds);
        Result<std::optional<PauseFit>> fit = fit_pause_to_music(album);
        if (*c.pauseText) {
            ASSERT_TRUE(fit.ok() && *fit) << (fit.ok() ? "" : fit.message());
            EXPECT_EQ((*fit)->pauseText, c.pauseText);
            EXPECT_NEAR((*fit)->videoSeconds, c.musicSeconds, 0.04f * static_cast<float>(c.pictures));
        } else {
            ASSERT_FALSE(fit.ok());
            EXPECT_EQ(fit.kind(), ErrorKind::Limit);
            EXPECT_NE(fit.message().find("背景音乐太长"), std::string::npos) << fit.message();
            EXPECT_NE(fit.message().find("99999.99秒"), std::string::npos) << fit.message();
            EXPECT_EQ(album.settings.pauseFrames, 50) << "the album keeps its pause";
            EXPECT_FLOAT_EQ(album.settings.pauseSeconds, 2.0f);
        }
    }
}

}  // namespace
}  // namespace corvane
