/*
 * Checks read_preferences, which returns a Preferences value and updates the ProjectSettings it is
 * given from one preferences file, and the helpers that convert stored numbers. Each test builds
 * its own UserFixture, so the file, the data folder and the desktop sit in a fresh temporary
 * folder. Values go in through the preference_write_* helpers before the read. The
 * preference_read_* helpers afterwards show what the read wrote back. The cases cover a first
 * start, stored values and their range rules, a garbled file, and what write_folder_preferences
 * and write_caption_margins leave for the next read.
 */
#include "model/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/temp_folder.h"
#include "platform/preference_store.h"
#include "support/files.h"

namespace corvane {
namespace {

using testing::TempFolder;

// A user with a preferences file, a data folder and a desktop, all in one temp folder.
struct UserFixture {
    TempFolder home;
    // Brace order gives the file, the data folder and the desktop, all under home.
    PreferenceSources sources{home / "config/preferences.ini", home / "data", home / "Desktop"};
    // Only the desktop exists beforehand; folders inside the data folder are left for
    // read_preferences to create.
    UserFixture() { std::filesystem::create_directories(sources.desktopDir); }
};

TEST(Preferences, FirstStartGivesDefaultsAndWritesTheThreeChoices) {
    UserFixture user;
    ProjectSettings settings;
    settings.fillColor = "#000000";  // to see it set
    Preferences read = read_preferences(user.sources, settings);

    // Picture, logo and import folders start on the desktop. Music, project and video folders sit
    // in the data folder, and the project and video folders are created.
    EXPECT_EQ(read.folders.imageDir, user.sources.desktopDir);
    EXPECT_EQ(read.folders.logoDir, user.sources.desktopDir);
    EXPECT_EQ(read.folders.importDir, user.sources.desktopDir);
    EXPECT_EQ(read.folders.musicDir, user.home / "data/mp3");
    EXPECT_EQ(read.folders.projectDir, user.home / "data/我的项目");
    EXPECT_EQ(read.folders.videoDir, user.home / "data/我的视频");
    EXPECT_TRUE(folder_exists(read.folders.projectDir));
    EXPECT_TRUE(folder_exists(read.folders.videoDir));

    EXPECT_EQ(settings.fillColor, "#ffffff");
    EXPECT_FALSE(settings.blurredFill);
    EXPECT_TRUE(settings.musicFadeOut) << "music fades out unless the user says not";
    EXPECT_EQ(settings.defaultNameMode, DefaultNameMode::Empty);
    EXPECT_EQ(read.closeButtonHides, 0);
    EXPECT_EQ(settings.loopAnimationIndex, DEFAULT_LOOP_ANIMATION);
    EXPECT_EQ(settings.captionMargins, ProjectSettings{}.captionMargins);
    EXPECT_EQ(read.serviceBaseUrl, "");  // no calls to the maker's services
    EXPECT_EQ(read.sid, "");
    EXPECT_EQ(read.uiLanguage, "");  // the locale chooses

    // A first start stores each of these three choices as 0, so the file holds them from then on.
    for (const char* name : {PREF_FILL_COLOR, PREF_DEFAULT_NAME, PREF_CLOSE_BUTTON}) {
        EXPECT_EQ(preference_read_number(user.sources.file, name), 0u) << name;
    }
    EXPECT_FALSE(preference_read_number(user.sources.file, PREF_LOOP_ANIMATION));  // not written back
}

TEST(Preferences, StoredValuesAreReadWithTheirRules) {
    UserFixture user;
    const std::string& file = user.sources.file;
    std::filesystem::create_directories(user.home / "pictures");
    std::filesystem::create_directories(user.home / "projects");
    ASSERT_TRUE(preference_write_string(file, PREF_IMAGE_DIR, user.home / "pictures"));
    ASSERT_TRUE(preference_write_string(file, PREF_PROJECT_DIR, user.home / "projects"));
    // The stored folders show each rule: pictures and projects exist and are kept.
    ASSERT_TRUE(preference_write_string(file, PREF_VIDEO_DIR, user.home / "deleted"));  // gone: the default is used
    ASSERT_TRUE(preference_write_string(file, PREF_LOGO_DIR, user.home / "logos"));      // taken as it stands
    ASSERT_TRUE(preference_write_string(file, PREF_MUSIC_DIR, user.home / "ignored"));   // never read
    ASSERT_TRUE(preference_write_number(file, PREF_FILL_COLOR, 1));
    ASSERT_TRUE(preference_write_number(file, PREF_DEFAULT_NAME, 2));
    ASSERT_TRUE(preference_write_number(file, PREF_CLOSE_BUTTON, 1));
    // 150 is past the accepted indices, so it reads as 33.
    ASSERT_TRUE(preference_write_number(file, PREF_LOOP_ANIMATION, 150));
    // Margins are stored in hundredths of a percent. 2000 reads as 0.200001 and 600 as 0.060001,
    // while 5000 is out of range.
    ASSERT_TRUE(preference_write_number(file, "watermark_margin_center_bottom", 2000));
    ASSERT_TRUE(preference_write_number(file, "watermark_margin_left", 600));
    ASSERT_TRUE(preference_write_number(file, "watermark_margin_bottom", 5000));
    ASSERT_TRUE(preference_write_string(file, PREF_SERVICE_BASE_URL, "http://127.0.0.1:8080/svc/"));
    ASSERT_TRUE(preference_write_string(file, PREF_SID, "a1b2"));
    ASSERT_TRUE(write_ui_language(file, "en"));

    ProjectSettings settings;
    Preferences read = read_preferences(user.sources, settings);
    EXPECT_EQ(read.folders.imageDir, user.home / "pictures");
    EXPECT_EQ(read.folders.projectDir, user.home / "projects");
    // The stored video folder does not exist, so the default in the data folder is used and
    // created.
    EXPECT_EQ(read.folders.videoDir, user.home / "data/我的视频");
    EXPECT_TRUE(folder_exists(read.folders.videoDir));
    EXPECT_EQ(read.folders.logoDir, user.home / "logos");
    // Nothing was stored for imports, so they stay on the desktop.
    EXPECT_EQ(read.folders.importDir, user.sources.desktopDir);
    EXPECT_EQ(read.folders.musicDir, user.home / "data/mp3");
    // Stored fill choice 1 gives black, and default-name choice 2 gives the first picture's name.
    EXPECT_EQ(settings.fillColor, "#000000");
    EXPECT_EQ(settings.defaultNameMode, DefaultNameMode::FirstPictureName);
    EXPECT_EQ(read.closeButtonHides, 1);
    EXPECT_EQ(settings.loopAnimationIndex, 33);
    EXPECT_FLOAT_EQ(settings.captionMargins[4], 0.200001f);  // centre bottom
    EXPECT_FLOAT_EQ(settings.captionMargins[3], 0.060001f);  // left
    EXPECT_FLOAT_EQ(settings.captionMargins[0], DEFAULT_EDGE_MARGIN);  // 0.500001 is out of range
    EXPECT_FLOAT_EQ(settings.captionMargins[1], DEFAULT_EDGE_MARGIN);  // missing
    // The service address, sid and interface language are returned as stored.
    EXPECT_EQ(read.serviceBaseUrl, "http://127.0.0.1:8080/svc/");
    EXPECT_EQ(read.sid, "a1b2");
    EXPECT_EQ(read.uiLanguage, "en");
}

TEST(Preferences, BlurredFillAndMusicFadeChoices) {
    struct Case {
        std::uint32_t fill, fade;
        bool blurred, fades;
    };
    // Fill 2 turns blurring on and fade 0 turns fading off. Fill 1 is black without blur. The
    // unknown fill 3 and fade 7 give white, no blur and fading on.
    for (Case c : {Case{2, 0, true, false}, Case{1, 1, false, true}, Case{3, 7, false, true}}) {
        UserFixture user;
        // A fresh fixture each round, so no case sees the file of another.
        ASSERT_TRUE(preference_write_number(user.sources.file, PREF_FILL_COLOR, c.fill).ok());
        ASSERT_TRUE(preference_write_number(user.sources.file, PREF_MUSIC_FADE_OUT, c.fade).ok());
        ProjectSettings settings;
        (void)read_preferences(user.sources, settings);
        EXPECT_EQ(settings.blurredFill, c.blurred) << c.fill;
        EXPECT_EQ(settings.fillColor, c.fill == 1 ? "#000000" : "#ffffff") << "transparency is still flattened";
        EXPECT_EQ(settings.musicFadeOut, c.fades) << c.fade;
    }
}

TEST(Preferences, MarginConversion) {
    struct Case {
        std::uint32_t stored;
        float builtin;
        float fraction;
    };
    // margin_from_stored divides by 10000 and adds a millionth: 600 gives 0.060001 and 0 gives
    // 0.000001. 5000 and anything above it, up to the largest 32-bit value, give the built-in
    // margin passed in.
    for (Case c : {Case{600, DEFAULT_EDGE_MARGIN, 0.060001f}, Case{0, DEFAULT_EDGE_MARGIN, 0.000001f},
                   Case{4999, DEFAULT_EDGE_MARGIN, 0.499901f}, Case{5000, DEFAULT_EDGE_MARGIN, DEFAULT_EDGE_MARGIN},
                   Case{5000, DEFAULT_CENTER_BOTTOM_MARGIN, DEFAULT_CENTER_BOTTOM_MARGIN},
                   Case{4294967295u, DEFAULT_EDGE_MARGIN, DEFAULT_EDGE_MARGIN}}) {
        EXPECT_FLOAT_EQ(margin_from_stored(c.stored, c.builtin), c.fraction) << c.stored;
    }
    // Every percentage the dialog accepts survives writing and reading.
    for (int percent = 1; percent < 50; ++percent) {
        // The fraction is built the way the dialog gives it. For 6 percent that is 0.060001; it is
        // stored as 600 and read back as the same fraction.
        float fraction = static_cast<float>(percent / 100.0 + 0.000001);
        EXPECT_EQ(margin_to_stored(fraction), static_cast<std::uint32_t>(percent * 100)) << percent;
        EXPECT_FLOAT_EQ(margin_from_stored(margin_to_stored(fraction), 0.0f), fraction) << percent;
    }
    // A negative fraction is stored as 0.
    EXPECT_EQ(margin_to_stored(-0.5f), 0u);
}

TEST(Preferences, LoopAnimationAndFillColorRules) {
    struct Case {
        std::uint32_t stored;
        int loop;
    };
    // Stored indices 0 to 99 pass through. 100 and above, up to the 32-bit maximum, read as 33.
    for (Case c : {Case{0, 0}, Case{31, 31}, Case{99, 99}, Case{100, 33}, Case{150, 33}, Case{0xffffffffu, 33}}) {
        EXPECT_EQ(loop_animation_from_stored(c.stored), c.loop) << c.stored;
    }
    EXPECT_EQ(fill_color_from_stored(0), "#ffffff");
    EXPECT_EQ(fill_color_from_stored(1), "#000000");
    EXPECT_EQ(fill_color_from_stored(7), "#ffffff");  // an unknown choice falls back to white
    EXPECT_EQ(default_name_mode_from_stored(1), DefaultNameMode::CurrentTime);
    EXPECT_EQ(default_name_mode_from_stored(2), DefaultNameMode::FirstPictureName);
    EXPECT_EQ(default_name_mode_from_stored(7), DefaultNameMode::Empty);  // an unknown choice means empty
}

TEST(Preferences, GarbledFileGivesDefaultsAndIsRepaired) {
    UserFixture user;
    std::filesystem::create_directories(user.home / "config");
    // Text stands where numbers belong, there are bytes that form no number, a negative margin and
    // an empty folder. The count of 108 keeps the three trailing zero bytes, which a plain literal
    // would end before.
    user.home.write("config/preferences.ini",
                    std::string("video_bg_fill_color=black\nimage_loop_play_animation=\xff\xfe\n"
                                "watermark_margin_left=-600\nfile_dlg_choose_image=\n\0\0\0",
                                108));
    ProjectSettings settings;
    Preferences read = read_preferences(user.sources, settings);
    EXPECT_EQ(settings.fillColor, "#ffffff");
    // Every value that cannot be read falls back to its default, and the image folder returns to
    // the desktop.
    EXPECT_EQ(settings.loopAnimationIndex, DEFAULT_LOOP_ANIMATION);
    EXPECT_FLOAT_EQ(settings.captionMargins[3], DEFAULT_EDGE_MARGIN);
    EXPECT_EQ(read.folders.imageDir, user.sources.desktopDir);
    EXPECT_EQ(preference_read_number(user.sources.file, PREF_FILL_COLOR), 0u);  // written back as a number
}

TEST(Preferences, FoldersAndMarginsWrittenAreReadBack) {
    UserFixture user;
    DialogFolders folders;
    // Five folders, each created so the read accepts it.
    for (std::string* folder : {&folders.imageDir, &folders.projectDir, &folders.videoDir, &folders.logoDir,
                                &folders.importDir}) {
        *folder = user.home / ("dir" + std::to_string(folder - &folders.imageDir));
        std::filesystem::create_directories(*folder);
    }
    // The music folder is written, yet the read keeps the data-folder default.
    folders.musicDir = user.home / "music";
    ASSERT_TRUE(write_folder_preferences(user.sources.file, folders));
    EXPECT_EQ(preference_read_string(user.sources.file, PREF_MUSIC_DIR), folders.musicDir);

    // Every margin is below the 0.5 limit, so each must come back unchanged.
    std::array<float, 5> margins = {0.100001f, 0.200001f, 0.300001f, 0.400001f, 0.490001f};
    ASSERT_TRUE(write_caption_margins(user.sources.file, margins));

    ProjectSettings settings;
    Preferences read = read_preferences(user.sources, settings);
    EXPECT_EQ(read.folders.imageDir, folders.imageDir);
    EXPECT_EQ(read.folders.projectDir, folders.projectDir);
    EXPECT_EQ(read.folders.videoDir, folders.videoDir);
    EXPECT_EQ(read.folders.logoDir, folders.logoDir);
    EXPECT_EQ(read.folders.importDir, folders.importDir);
    EXPECT_EQ(read.folders.musicDir, user.home / "data/mp3");
    // Margin order follows the stored keys: index 0 bottom, 3 left, 4 centre bottom.
    for (std::size_t i = 0; i < margins.size(); ++i) EXPECT_FLOAT_EQ(settings.captionMargins[i], margins[i]) << i;
}

}  // namespace
}  // namespace corvane
