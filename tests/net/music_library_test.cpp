/*
 * Tests how the music library parses its list and fills a folder, using a local scripted HTTP
 * service. is_plain_music_file_name decides which names may become files. read_music_list turns
 * lines of the form address|size|name into entries. sync_music_library fetches such a list and
 * downloads into a folder. The sync tests build their lists from Routes URLs, so afterwards they
 * can count every download and every request. They clear the socket pool before and after, so
 * pooled connections do not pass from one test's server to the next.
 */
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
    // Accepted names here end in .mp3 in either case and may hold UTF-8 text. Path separators, a
    // leading dot or dash, control characters, an invalid byte and other extensions are all
    // refused. 239 'a's plus ".mp3" is 243 bytes and is accepted. 240 'a's makes 244 bytes and is
    // already refused.
    const Case cases[] = {
        {"歌曲 1.mp3", true},   {"a.MP3", true},           {"../evil.mp3", false}, {"/etc/x.mp3", false},
        {"a\\b.mp3", false},    {".hidden.mp3", false},    {"-rf.mp3", false},     {"a\tb.mp3", false},
        {"a.mp3\r", false},     {"song.wav", false},       {"..", false},          {"", false},
        {".mp3", false},        {"bad\xFF.mp3", false},    {std::string(239, 'a') + ".mp3", true},
        // The temporary name beside it would pass the folder's limit of 255 bytes.
        {std::string(240, 'a') + ".mp3", false},        {std::string(296, 'a') + ".mp3", false},
    };
    // Each case streams its name into the failure message, so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(is_plain_music_file_name(c.name), c.plain) << c.name;

    // Of the five non-empty lines, two survive. The line with size "x" is dropped, as are the
    // two-field line and the "../three.mp3" name. The "\r\n" ending is trimmed, or "one.mp3" would
    // fail the name check as "a.mp3\r" does. The trailing "|extra" does not reject the fourth
    // line, and the name stops before it. The blank last line is skipped.
    std::vector<MusicLibraryEntry> entries =
        read_music_list("http://a/1|10|one.mp3\r\nhttp://a/2|x|two.mp3\nonly|two\nhttp://a/3|5|../three.mp3\n"
                        "http://a/4|7|four.mp3|extra\n\n");
    // ASSERT ends the test here if the count is wrong, before the entries below are indexed.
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
    // Every file answers the same 5 bytes. An entry announcing size 5 therefore matches its body,
    // and "short", announced as 6, does not.
    for (const char* name : {"kept", "stale", "new", "short"}) service.set(std::string("/m/") + name, "12345");
    auto entry = [&](const char* name, int size, std::string file) {
        return service.url(std::string("/m/") + name) + "|" + std::to_string(size) + "|" + file + "\n";
    };
    // The last four entries carry names that read_music_list refuses: a traversal, an absolute
    // path, a 300-byte name and a 244-byte name. They never reach the download step.
    service.set("/music/list.txt", entry("kept", 5, "kept.mp3") + entry("stale", 5, "stale.mp3") +
                                       entry("new", 5, "new.mp3") + entry("short", 6, "short.mp3") +
                                       entry("new", 5, "../evil.mp3") + entry("new", 5, "/etc/x.mp3") +
                                       entry("new", 5, std::string(296, 'l') + ".mp3") +
                                       entry("new", 5, std::string(240, 'l') + ".mp3"));
    // kept.mp3 already has the announced 5 bytes and is left alone. stale.mp3 has 3 bytes and must
    // be fetched again.
    home.write("mp3/kept.mp3", "abcde");
    home.write("mp3/stale.mp3", "old");

    HttpOptions options;
    options.deadline = 10s;
    MusicSyncOutcome outcome = sync_music_library(service.url("/music/list.txt"), music, options);
    EXPECT_TRUE(outcome.listed);
    // kept counts kept.mp3. written counts stale.mp3 and new.mp3. failed counts short.mp3, whose
    // 5-byte body did not match its announced 6. The refused names count toward none of these.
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
    // Listing the folder also shows that the failed download of short.mp3 left no partial or
    // temporary file behind.
    for (const auto& file : std::filesystem::directory_iterator(music)) left.push_back(file.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kept.mp3", "new.mp3", "stale.mp3"}));

    // A list that cannot be fetched, or no service at all, changes nothing.
    EXPECT_FALSE(sync_music_library(service.url("/none.txt"), music, options).listed);
    // An empty list address is refused without any request.
    EXPECT_FALSE(sync_music_library("", music, options).listed);
    socket_pool_clear();
}

// A list can make the program fetch only so much: 200 entries, no file above
// 64 MiB, and nothing that would take the folder past 1 GiB.
TEST(MusicLibrary, ListsAreBounded) {
    std::string list;
    // Each of the 250 entries announces 1 byte, so only the entry count limits them. The parser
    // keeps the first 200 in order, so the last kept name is "199.mp3".
    for (int i = 0; i < 250; ++i) list += "http://a/" + std::to_string(i) + "|1|" + std::to_string(i) + ".mp3\n";
    std::vector<MusicLibraryEntry> entries = read_music_list(list);
    ASSERT_EQ(entries.size(), 200u);
    EXPECT_EQ(entries.back().name, "199.mp3");
    // The file bound is inclusive. A size of exactly MUSIC_FILE_BYTES_MAX is kept, and one byte
    // more drops the entry.
    const std::string sizes = "http://a/1|" + std::to_string(MUSIC_FILE_BYTES_MAX) + "|largest.mp3\n" +
                              "http://a/2|" + std::to_string(MUSIC_FILE_BYTES_MAX + 1) + "|larger.mp3\n";
    entries = read_music_list(sizes);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "largest.mp3");

    socket_pool_clear();
    testing::TempFolder music;
    testing::Routes service;
    service.set("/m/a", "12345");
    service.set("/m/b", "12345");
    service.set("/music/list.txt", service.url("/m/a") + "|5|a.mp3\n" + service.url("/m/b") + "|5|b.mp3\n");
    // The folder holds 7 bytes less than its bound (a sparse file takes no disk).
    std::filesystem::resize_file(music.write("big.mp3", ""), MUSIC_FOLDER_BYTES_MAX - 7);
    HttpOptions options;
    options.deadline = 10s;
    // Writing a.mp3 (5 bytes) leaves 2 bytes below the bound. b.mp3's 5 bytes would pass the
    // bound, so the sync sets folderFull and never asks for /m/b.
    MusicSyncOutcome outcome = sync_music_library(service.url("/music/list.txt"), music.path(), options);
    EXPECT_EQ(outcome.written, 1);
    EXPECT_TRUE(outcome.folderFull);
    EXPECT_EQ(slurp(music / "a.mp3"), "12345");
    EXPECT_FALSE(std::filesystem::exists(music / "b.mp3"));
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"/music/list.txt", "/m/a"}));
    socket_pool_clear();
}

}  // namespace
}  // namespace corvane
