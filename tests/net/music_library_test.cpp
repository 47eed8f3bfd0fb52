#include "net/music_library.h"
#include "net/socket_pool.h"
#include "routes.h"

#include "../support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::slurp;

TEST(MusicLibrary, OnlyPlainFileNamesAreTaken) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"歌曲 1.mp3", true},   {"a.MP3", true},           {"../evil.mp3", false}, {"/etc/x.mp3", false},
        {"a\\b.mp3", false},    {".hidden.mp3", false},    {"-rf.mp3", false},     {"a\tb.mp3", false},
        {"a.mp3\r", false},     {"song.wav", false},       {"..", false},          {"", false},
        {".mp3", false},        {"bad\xFF.mp3", false},    {std::string(251, 'a') + ".mp3", true},
        {std::string(296, 'a') + ".mp3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_plain_music_file_name(c.name), c.plain) << c.name;

    std::vector<MusicLibraryEntry> entries =
        read_music_list("http://a/1|10|one.mp3\r\nhttp://a/2|x|two.mp3\nonly|two\nhttp://a/3|5|../three.mp3\n"
                        "http://a/4|7|four.mp3|extra\n\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].address, "http://a/1");
    EXPECT_EQ(entries[0].size, 10);
    EXPECT_EQ(entries[0].name, "one.mp3");
    EXPECT_EQ(entries[1].name, "four.mp3");
}

TEST(MusicLibrary, KeepsReplacesAndRefusesByTheAnnouncedSize) {
    socket_pool_clear();
    testing::TempFolder home;
    std::filesystem::create_directory(home / "mp3");
    std::string music = home / "mp3";
    testing::Routes service;
    for (const char* name : {"kept", "stale", "new", "short"}) service.set(std::string("/m/") + name, "12345");
    auto entry = [&](const char* name, int size, std::string file) {
        return service.url(std::string("/m/") + name) + "|" + std::to_string(size) + "|" + file + "\n";
    };
    std::string long_name = std::string(296, 'l') + ".mp3";
    service.set("/music/list.txt", entry("kept", 5, "kept.mp3") + entry("stale", 5, "stale.mp3") +
                                       entry("new", 5, "new.mp3") + entry("short", 6, "short.mp3") +
                                       entry("new", 5, "../evil.mp3") + entry("new", 5, "/etc/x.mp3") +
                                       entry("new", 5, long_name));
    home.write("mp3/kept.mp3", "abcde");
    home.write("mp3/stale.mp3", "old");

    HttpOptions options;
    options.deadline = 10s;
    MusicSyncOutcome outcome = sync_music_library(service.url("/music/list.txt"), music, options);
    EXPECT_TRUE(outcome.listed);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(slurp(home / "mp3/kept.mp3"), "abcde");  // same size: not downloaded again
    EXPECT_EQ(slurp(home / "mp3/stale.mp3"), "12345");
    EXPECT_EQ(slurp(home / "mp3/new.mp3"), "12345");
    EXPECT_FALSE(std::filesystem::exists(home / "mp3/short.mp3"));
    EXPECT_FALSE(std::filesystem::exists(home / "evil.mp3"));
    // Only the list and the three files of another size were asked for.
    EXPECT_EQ(service.asked().size(), 4u);
    std::vector<std::string> left;
    for (const auto& file : std::filesystem::directory_iterator(music)) left.push_back(file.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kept.mp3", "new.mp3", "stale.mp3"}));

    // A list that cannot be fetched, or no service at all, changes nothing.
    EXPECT_FALSE(sync_music_library(service.url("/none.txt"), music, options).listed);
    EXPECT_FALSE(sync_music_library("", music, options).listed);
    socket_pool_clear();
}

}  // namespace
}  // namespace corvane
