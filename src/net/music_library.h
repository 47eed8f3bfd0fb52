#pragma once
// The maker's sample-music library: a list of "address|size|name" lines
// (UTF-8, one per LF-ended line), and the task that keeps the program's
// music folder in step with it.
#include "net/http_client.h"
#include "support/files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A name the folder takes (255 bytes) with room for the temporary name the
// file is written under first.
inline constexpr std::size_t MUSIC_FILE_NAME_MAX = 255 - WRITE_ATOMIC_NAME_EXTRA;  // bytes
// Bounds on what a list can make the program fetch and keep.
inline constexpr std::size_t MUSIC_LIST_ENTRIES_MAX = 200;
inline constexpr std::int64_t MUSIC_FILE_BYTES_MAX = 64LL << 20;
inline constexpr std::int64_t MUSIC_FOLDER_BYTES_MAX = 1LL << 30;

struct MusicLibraryEntry {
    std::string address;
    std::int64_t size = 0;  // bytes
    std::string name;       // a plain file name (is_plain_music_file_name)
};

// True for a name that stays inside the music folder: not empty, at most
// MUSIC_FILE_NAME_MAX bytes of valid UTF-8, no '/', '\\' or control character, not starting with
// '.' or '-', and ending with ".mp3" (any letter case).
bool is_plain_music_file_name(std::string_view name);

// The list's first MUSIC_LIST_ENTRIES_MAX usable entries. Lines with fewer
// than three fields, a size that is not a decimal number of bytes or is above
// MUSIC_FILE_BYTES_MAX, or a name that is not a plain music file name are skipped.
std::vector<MusicLibraryEntry> read_music_list(std::string_view body);

struct MusicSyncOutcome {
    bool listed = false;  // the list was fetched
    int kept = 0;         // already present with the announced size
    int written = 0;      // downloaded and stored
    int failed = 0;       // not downloaded, wrong length, or not stored
    bool folderFull = false;  // stopped: the next file would take the folder past MUSIC_FOLDER_BYTES_MAX
};

// Fetches the list from `list_address` and, for every entry whose file in
// `music_dir` is missing or of another size, downloads it and stores it
// (atomically) only when the body has the announced size. Stops before a file
// that would take the folder's files past MUSIC_FOLDER_BYTES_MAX. Never shows anything.
MusicSyncOutcome sync_music_library(std::string_view list_address, const std::string& music_dir,
                                    const HttpOptions& options = {});

}  // namespace corvane
