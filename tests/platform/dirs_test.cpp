/*
 * Tests the platform folder helpers inside scratch folders, with EnvOverride restoring every
 * changed variable after each test. Covered: config and data folders from the XDG variables or
 * HOME, and the desktop from user-dirs.dirs, ~/Desktop or home. Also covered: private 0700 folders
 * that refuse links, files and other users' folders, and the temp folder under the runtime folder
 * with a /tmp fallback. The last checks are the ffmpeg search over a bundled copy and PATH, and
 * the ImageMagick module variables.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/temp_folder.h"
#include "env_override.h"
#include "platform/dirs.h"
#include "support/files.h"

namespace corvane {
namespace {

using testing::EnvOverride;
using testing::TempFolder;

TEST(Dirs, ExeDirHoldsTheRunningProgram) {
    // The test binary itself, named platform_tests, must sit in the folder exe_dir reports.
    EXPECT_TRUE(file_exists(exe_dir() + "/platform_tests"));
}

TEST(Dirs, UserFoldersFollowXdgVariablesElseHome) {
    TempFolder home;
    EnvOverride env;
    env.set("HOME", home.path());
    env.set("XDG_CONFIG_HOME", nullptr);
    // With XDG_CONFIG_HOME unset and XDG_DATA_HOME relative, both folders fall back under HOME, so
    // a relative value counts as not set.
    env.set("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(config_dir(), home / ".config/CorvaneAlbum");
    EXPECT_EQ(user_data_dir(), home / ".local/share/CorvaneAlbum");

    env.set("XDG_DATA_HOME", home / "data");
    std::string data = user_data_dir();
    EXPECT_EQ(data, home / "data/CorvaneAlbum");
    ASSERT_TRUE(create_user_data_folders(data));
    for (const char* name : {"我的项目", "我的视频", "mp3"}) EXPECT_TRUE(folder_exists(data + "/" + name)) << name;
    // A second call on folders that already exist must still succeed.
    EXPECT_TRUE(create_user_data_folders(data));  // a second start finds them
}

TEST(Dirs, DesktopFromUserDirsElseDesktopElseHome) {
    TempFolder home;
    EnvOverride env;
    env.set("HOME", home.path());
    env.set("XDG_CONFIG_HOME", home / "cfg");
    std::filesystem::create_directories(home / "cfg");
    // The config folder exists but holds no user-dirs.dirs, and there is no ~/Desktop, so home
    // itself is the answer.
    EXPECT_EQ(desktop_dir(), home.path());  // nothing configured, no ~/Desktop

    std::filesystem::create_directories(home / "Desktop");
    EXPECT_EQ(desktop_dir(), home / "Desktop");

    home.write("cfg/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    // The configured folder does not exist yet, so the ~/Desktop fallback still wins.
    EXPECT_EQ(desktop_dir(), home / "Desktop");  // configured but missing
    std::filesystem::create_directories(home / "桌面");
    EXPECT_EQ(desktop_dir(), home / "桌面");

    std::filesystem::create_directories(home / "elsewhere");
    // An absolute path without $HOME is read as well.
    home.write("cfg/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + (home / "elsewhere") + "\"\n");
    EXPECT_EQ(desktop_dir(), home / "elsewhere");
}

// Returns the permission bits, including setuid, setgid and sticky. lstat examines a link itself
// rather than its target. If the call fails, a test failure is recorded and the bits of the zeroed
// struct, 0, are returned.
mode_t mode_of(const std::string& path) {
    struct stat info{};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(Dirs, PrivateFolderIsCreatedOrTightenedAndForeignOnesAreRefused) {
    TempFolder root;
    ASSERT_TRUE(ensure_private_folder(root / "fresh"));
    EXPECT_EQ(mode_of(root / "fresh"), 0700u);

    std::filesystem::create_directories(root / "open");
    ::chmod((root / "open").c_str(), 0777);
    ASSERT_TRUE(ensure_private_folder(root / "open"));
    EXPECT_EQ(mode_of(root / "open"), 0700u);

    // The link points at a valid private folder, yet the path is refused and the message names a
    // symbolic link.
    ASSERT_EQ(::symlink((root / "fresh").c_str(), (root / "link").c_str()), 0);
    Status link = ensure_private_folder(root / "link");
    EXPECT_FALSE(link);
    EXPECT_NE(link.message().find("symbolic link"), std::string::npos) << link.message();

    root.write("file", "x");
    // A regular file at the path is refused too.
    EXPECT_FALSE(ensure_private_folder(root / "file"));

    if (::geteuid() == 0) {  // only root can give a folder away
        std::filesystem::create_directories(root / "foreign");
        // Only root can hand the folder to another uid and gid.
        ASSERT_EQ(::chown((root / "foreign").c_str(), 65534, 65534), 0);
        ::chmod((root / "foreign").c_str(), 0777);
        Status foreign = ensure_private_folder(root / "foreign");
        EXPECT_FALSE(foreign);
        EXPECT_NE(foreign.message().find("another user"), std::string::npos) << foreign.message();
        // A refused foreign folder keeps its 0777; it is not tightened.
        EXPECT_EQ(mode_of(root / "foreign"), 0777u);  // left alone
    }
}

TEST(Dirs, TempDirUsesTheRuntimeFolderWhenItCan) {
    TempFolder runtime;
    EnvOverride env;
    env.set("XDG_RUNTIME_DIR", runtime.path());
    auto temp = temp_dir();
    ASSERT_TRUE(temp) << temp.message();
    // With a usable XDG_RUNTIME_DIR, the temp folder is created beneath it with mode 0700.
    EXPECT_EQ(*temp, runtime / "CorvaneAlbumTemp");
    EXPECT_EQ(mode_of(*temp), 0700u);

    // A link planted in its place is not followed: the /tmp folder is used instead.
    std::filesystem::remove(*temp);
    std::filesystem::create_directories(runtime / "planted");
    ASSERT_EQ(::symlink((runtime / "planted").c_str(), (runtime / "CorvaneAlbumTemp").c_str()), 0);
    temp = temp_dir();
    ASSERT_TRUE(temp) << temp.message();
    // The fallback name ends in the effective uid, so each user gets a separate /tmp folder.
    EXPECT_EQ(*temp, "/tmp/CorvaneAlbumTemp-" + std::to_string(::geteuid()));
}

void write_program(const TempFolder& folder, const std::string& name, mode_t mode) {
    // Creates any parent folders, writes a shell script that exits 0, then sets its mode.
    std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
    folder.write(name, "#!/bin/sh\nexit 0\n");
    ::chmod((folder / name).c_str(), mode);
}

TEST(Dirs, FfmpegIsTheBundledOneElseTheFirstOnPath) {
    TempFolder folder;
    write_program(folder, "bin1/ffmpeg", 0644);  // not executable
    write_program(folder, "bin2/ffmpeg", 0755);
    write_program(folder, "bin3/ffmpeg", 0755);
    // PATH holds a relative entry, an empty entry, bin1 with a non-executable ffmpeg, then bin2
    // and bin3. The expected answer is bin2, the first entry whose ffmpeg can run, not the later
    // bin3.
    std::string path = "relative/bin:" + (folder / "bin1") + "::" + (folder / "bin2") + ":" + (folder / "bin3");

    auto found = find_ffmpeg(folder / "app", path.c_str());
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, folder / "bin2/ffmpeg");

    write_program(folder, "app/tool/ffmpeg", 0755);
    // Once app/tool/ffmpeg exists, it wins over every PATH entry.
    EXPECT_EQ(find_ffmpeg(folder / "app", path.c_str()).value(), folder / "app/tool/ffmpeg");

    auto missing = find_ffmpeg(folder / "nowhere", (folder / "bin1").c_str());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.message(), FFMPEG_MISSING_MESSAGE);
    // The program's name on this system, not another system's file name.
    EXPECT_EQ(missing.message().rfind("找不到 ffmpeg 文件，", 0), 0u);
    // A null PATH with no bundled copy also fails.
    EXPECT_FALSE(find_ffmpeg(folder / "nowhere", nullptr));
}

TEST(Dirs, ImageMagickIsPointedAtBundledModulesOnly) {
    TempFolder app;
    EnvOverride env;
    env.set("MAGICK_CODER_MODULE_PATH", nullptr);
    env.set("MAGICK_CODER_FILTER_PATH", nullptr);
    // Without app/modules/coders the check fails and leaves the variable unset.
    EXPECT_FALSE(check_imagemagick_environment(app.path()));
    EXPECT_EQ(std::getenv("MAGICK_CODER_MODULE_PATH"), nullptr);

    std::filesystem::create_directories(app / "modules/coders");
    EXPECT_TRUE(check_imagemagick_environment(app.path()));
    // Once coders exists, both variables point into the app's modules folder; filters is set even
    // though that folder was never created.
    EXPECT_STREQ(std::getenv("MAGICK_CODER_MODULE_PATH"), (app / "modules/coders").c_str());
    EXPECT_STREQ(std::getenv("MAGICK_CODER_FILTER_PATH"), (app / "modules/filters").c_str());
}

}  // namespace
}  // namespace corvane
