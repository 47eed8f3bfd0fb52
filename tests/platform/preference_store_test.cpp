/*
 * Tests the key=value preferences file. Strings and 32-bit numbers must round-trip, and damaged or
 * foreign content must be read around and kept when the file is rewritten. A refused or failed
 * write must leave existing files alone, and concurrent writers must each keep their value. The
 * file's location follows XDG_CONFIG_HOME or else HOME. Each test uses its own TempFolder and
 * writes or reads the file directly with folder.write and slurp to set up or check the raw text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_folder.h"
#include "env_override.h"
#include "platform/preference_store.h"

namespace corvane {
namespace {

using testing::TempFolder;

TEST(PreferenceStore, TextsSurviveTheFileFormat) {
    TempFolder folder;
    // None of these folders exist yet; the first write is expected to create them.
    std::string file = folder / "config/CorvaneAlbum/preferences.ini";  // folders are created
    // Each value carries something the format could trip on: backslashes, line ends, padding, '=',
    // ';' or '#', emptiness, an embedded NUL kept by the explicit length 8, and literal "\x41"
    // text. Every one must read back unchanged.
    for (const std::string& text : {std::string("/home/user/Pictures"), std::string("/home/用户/我的项目"),
                                    std::string("C:\\x\\n"), std::string("two\nlines\r\n"),
                                    std::string("  padded  "), std::string("a=b;#c"), std::string(),
                                    std::string("nul\0byte", 8), std::string("\\x41")}) {
        ASSERT_TRUE(preference_write_string(file, "file_dlg_choose_image", text));
        EXPECT_EQ(preference_read_string(file, "file_dlg_choose_image"), text);
    }
    // A key that was never written reads as nullopt, not as an empty string.
    EXPECT_EQ(preference_read_string(file, "file_dlg_choose_logo"), std::nullopt);
}

TEST(PreferenceStore, NumbersAreThirtyTwoBitAndGarbageIsNotANumber) {
    TempFolder folder;
    std::string file = folder / "preferences.ini";
    for (std::uint32_t value : {0u, 1u, 600u, 4294967295u}) {
        ASSERT_TRUE(preference_write_number(file, "watermark_margin_left", value));
        EXPECT_EQ(preference_read_number(file, "watermark_margin_left"), value);
    }
    struct Case {
        const char* stored;
        std::optional<std::uint32_t> read;
    };
    // Negative values within the signed 32-bit range wrap into unsigned: -1 reads 4294967295 and
    // -2147483648 reads 2147483648. Spaces around the number are allowed. Anything out of range,
    // with trailing letters, empty, or in hex reads as no number.
    for (Case c : {Case{"-1", 4294967295u}, Case{"-2147483648", 2147483648u}, Case{" 42 ", 42u},
                   Case{"4294967296", std::nullopt}, Case{"-2147483649", std::nullopt}, Case{"12abc", std::nullopt},
                   Case{"", std::nullopt}, Case{"0x10", std::nullopt}, Case{"99999999999999999999", std::nullopt}}) {
        // The whole file is replaced with a single line for each case.
        folder.write("preferences.ini", std::string("image_loop_play_animation=") + c.stored + "\n");
        EXPECT_EQ(preference_read_number(file, "image_loop_play_animation"), c.read) << c.stored;
    }
    // A missing file reads as no value rather than an error.
    EXPECT_EQ(preference_read_number(folder / "missing.ini", "image_loop_play_animation"), std::nullopt);
}

TEST(PreferenceStore, GarbledFileIsReadAroundAndItsOtherLinesAreKept) {
    TempFolder folder;
    // The explicit length 17 keeps the leading NUL byte in the garbage line.
    std::string garbage("\x00\xff\xfe binary\x01 junk\n", 17);
    std::string file = folder.write("preferences.ini",
                                    "# my notes\r\n"
                                    "[section]\r\n" +
                                        garbage +
                                        "no equals sign here\n"
                                        "  video_bg_fill_color = 1  \r\n"
                                        "=value without a name\n"
                                        "video_bg_fill_color=0\n"  // a later duplicate: the first wins
                                        "mp4_default_file_name=2");  // cut off: no line end
    // The padded key with spaces and CRLF still reads 1, and the first occurrence beats the later
    // 0. The last line reads even without a line end.
    EXPECT_EQ(preference_read_number(file, "video_bg_fill_color"), 1u);
    EXPECT_EQ(preference_read_number(file, "mp4_default_file_name"), 2u);

    ASSERT_TRUE(preference_write_number(file, "video_bg_fill_color", 0));
    ASSERT_TRUE(preference_write_string(file, "file_dlg_choose_logo", "/tmp"));
    std::string rewritten = testing::slurp(file);
    EXPECT_NE(rewritten.find("# my notes"), std::string::npos);
    EXPECT_NE(rewritten.find(garbage), std::string::npos);
    EXPECT_NE(rewritten.find("no equals sign here"), std::string::npos);
    // The first "video_bg_fill_color=0" is also the last mention of that name, so exactly one line
    // for the key is left and it holds the new value.
    EXPECT_EQ(rewritten.find("video_bg_fill_color=0"), rewritten.rfind("video_bg_fill_color"));  // one line left
    EXPECT_EQ(preference_read_number(file, "video_bg_fill_color"), 0u);
    EXPECT_EQ(preference_read_number(file, "mp4_default_file_name"), 2u);
    EXPECT_EQ(preference_read_string(file, "file_dlg_choose_logo"), "/tmp");
}

TEST(PreferenceStore, AnyFileContentIsReadSafelyAndAWriteChangesOnlyItsValue) {
    // Random files built from the characters that matter to the format.
    const std::string alphabet = std::string("ab_=\\x0f \t\r\n#;[]-19\xe4\xff", 21) + '\0';
    const std::vector<std::string> names = {"a", "b", "a_b", "ab"};
    // A fixed seed makes the same random files every run, so a failure repeats.
    std::mt19937 random(12345);
    TempFolder folder;
    std::string file = folder / "preferences.ini";
    for (int round = 0; round < 60; ++round) {  // each write is flushed to disk: kept small
        std::string content;
        std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i) content += alphabet[random() % alphabet.size()];
        folder.write("preferences.ini", content);

        std::vector<std::optional<std::string>> before;
        for (const std::string& name : names) before.push_back(preference_read_string(file, name));
        const std::string& changed = names[round % names.size()];
        // The new value is a prefix of the file content of up to 19 characters, so it carries the
        // same awkward characters.
        std::string value(content.substr(0, random() % 20));
        ASSERT_TRUE(preference_write_string(file, changed, value)) << round;
        // After one write, the changed name reads its new value and every other name reads exactly
        // as before, whatever the file held.
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto after = preference_read_string(file, names[i]);
            if (names[i] == changed) {
                EXPECT_EQ(after, value) << round;
            } else {
                EXPECT_EQ(after, before[i]) << round << " " << names[i];
            }
        }
    }
}

TEST(PreferenceStore, AFailedWriteLosesNothing) {
    TempFolder folder;
    // The preferences path is a folder: it cannot be read, so it is not replaced.
    std::filesystem::create_directories(folder / "preferences.ini");
    folder.write("preferences.ini/inside", "kept");
    Status unreadable = preference_write_number(folder / "preferences.ini", "video_bg_fill_color", 1);
    ASSERT_FALSE(unreadable.ok());
    EXPECT_NE(unreadable.message().find("preferences.ini"), std::string::npos) << unreadable.message();
    // The folder and its content survive the failed write.
    EXPECT_EQ(testing::slurp(folder / "preferences.ini/inside"), "kept");

    // The configuration folder cannot be created below a file.
    folder.write("blocker", "x");
    Status no_folder = preference_write_number(folder / "blocker/preferences.ini", "video_bg_fill_color", 1);
    ASSERT_FALSE(no_folder.ok());
    // The failure carries a system errno and a message naming the blocking path, and the blocking
    // file keeps its content.
    EXPECT_NE(no_folder.error().sysErrno, 0);
    EXPECT_NE(no_folder.message().find("blocker"), std::string::npos) << no_folder.message();
    EXPECT_EQ(testing::slurp(folder / "blocker"), "x");

    // A name holding '=' and an empty name are refused as usage errors. No file is created, as the
    // check on ok.ini below shows.
    for (const char* name : {"bad=name", ""}) {
        Status refused = preference_write_string(folder / "ok.ini", name, "x");
        ASSERT_FALSE(refused.ok()) << name;
        EXPECT_EQ(refused.kind(), ErrorKind::Usage) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "ok.ini"));
}

TEST(PreferenceStore, WritesFromSeveralThreadsAreAllKept) {
    TempFolder folder;
    std::string file = folder / "preferences.ini";
    std::vector<std::thread> writers;
    // Four threads each write five distinct keys into one file with value t*10+i, e.g. thread 2's
    // fourth write stores value_2_3 as 23.
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                EXPECT_TRUE(preference_write_number(file, "value_" + std::to_string(t) + "_" + std::to_string(i),
                                                    static_cast<std::uint32_t>(t * 10 + i)));
            }
        });
    }
    for (auto& writer : writers) writer.join();
    // After the joins, each of the twenty keys must read its own value, so no write lost another
    // thread's.
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(preference_read_number(file, "value_" + std::to_string(t) + "_" + std::to_string(i)),
                      static_cast<std::uint32_t>(t * 10 + i));
        }
    }
}

TEST(PreferenceStore, FileLivesInTheXdgConfigFolder) {
    testing::EnvOverride env;
    env.set("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(preferences_file(), "/somewhere/config/CorvaneAlbum/preferences.ini");
    // A relative XDG_CONFIG_HOME is ignored, and the file goes under HOME/.config instead.
    env.set("XDG_CONFIG_HOME", "relative/is/ignored");
    env.set("HOME", "/home/someone");
    EXPECT_EQ(preferences_file(), "/home/someone/.config/CorvaneAlbum/preferences.ini");
}

}  // namespace
}  // namespace corvane
