/*
 * Parses the library list into bounded entries and brings the music folder in line with it.
 * sync_music_library fetches the list, read_music_list filters each line through byte_count and
 * is_plain_music_file_name, and each entry is then kept, fetched and written, or counted as
 * failed. A running byte total of the folder, first measured by folder_file_bytes, is carried
 * through the loop so that no write takes the folder past its cap.
 */
#include "net/music_library.h"

#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace corvane {

namespace {

// Accepts only a whole, non-negative decimal. from_chars stops at the first non-digit, so "12x"
// leaves `end` short and is refused. An empty text, a leading '+' or space, and a value too big
// for int64 (reported as an error code) are refused as well.
std::optional<std::int64_t> byte_count(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The bytes of the regular files directly inside `folder`.
std::int64_t folder_file_bytes(const std::string& folder) {
    std::int64_t total = 0;
    std::error_code failure;
    // An error opening or advancing the iterator ends the loop and keeps what was summed so far; a
    // folder that cannot be opened gives 0.
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        std::error_code unknown;
        // Entries that are not regular files, or whose type or size cannot be read, add nothing to
        // the total.
        const std::uintmax_t size = entry->is_regular_file(unknown) ? entry->file_size(unknown) : 0;
        if (!unknown) total += static_cast<std::int64_t>(size);
    }
    return total;
}

}  // namespace

bool is_plain_music_file_name(std::string_view name) {
    if (name.empty() || name.size() > MUSIC_FILE_NAME_MAX || !is_valid_utf8(name)) return false;
    if (name.front() == '.' || name.front() == '-') return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass here because the UTF-8 check has already vetted multibyte
        // sequences; only ASCII controls, DEL and both kinds of slash are refused.
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') return false;
    }
    return ends_with_ignore_case(name, ".mp3");
}

std::vector<MusicLibraryEntry> read_music_list(std::string_view body) {
    std::vector<MusicLibraryEntry> entries;
    std::optional<std::string_view> lines = body;
    while (std::optional<std::string_view> line = next_token(lines, "\n")) {
        // Strips the CR of a CRLF-ended line so the name field can still end in ".mp3".
        if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
        std::optional<std::string_view> fields = *line;
        std::optional<std::string_view> address = next_token(fields, "|");
        std::optional<std::string_view> size = next_token(fields, "|");
        std::optional<std::string_view> name = next_token(fields, "|");
        if (!address || !size || !name) continue;
        std::optional<std::int64_t> bytes = byte_count(*size);
        if (!bytes || *bytes > MUSIC_FILE_BYTES_MAX || !is_plain_music_file_name(*name)) continue;
        entries.push_back({std::string(*address), *bytes, std::string(*name)});
        // The cap counts accepted entries only; skipped lines do not use it up.
        if (entries.size() == MUSIC_LIST_ENTRIES_MAX) break;
    }
    return entries;
}

MusicSyncOutcome sync_music_library(std::string_view list_address, const std::string& music_dir,
                                    const HttpOptions& options) {
    MusicSyncOutcome outcome;
    // No address, or a failed list fetch, leaves `listed` false and the folder untouched.
    if (list_address.empty()) return outcome;
    HttpResponse list = http_request(list_address, options);
    if (!list.ok) return outcome;
    outcome.listed = true;
    std::int64_t folder_bytes = folder_file_bytes(music_dir);
    for (const MusicLibraryEntry& entry : read_music_list(list.body)) {
        std::string target = music_dir + "/" + entry.name;
        const std::int64_t present = file_size(target);
        if (present == entry.size) {
            ++outcome.kept;
            continue;
        }
        // Replacing a file frees its present bytes, and max turns a negative size from file_size
        // into 0. For example, a folder of 1000 MiB, a present file of 2 MiB and an entry of 30
        // MiB give 1028 MiB, which is above the 1024 MiB cap, so the sync stops here.
        const std::int64_t after = folder_bytes - std::max<std::int64_t>(present, 0) + entry.size;
        if (after > MUSIC_FOLDER_BYTES_MAX) {
            outcome.folderFull = true;
            break;
        }
        HttpResponse music = http_request(entry.address, options);
        bool complete = music.ok && static_cast<std::int64_t>(music.body.size()) == entry.size;
        if (complete && write_file_atomic(target, music.body)) {
            ++outcome.written;
            // The running total moves only when the file was stored, so a failed entry leaves it
            // as it was.
            folder_bytes = after;
        } else {
            ++outcome.failed;
        }
    }
    return outcome;
}

}  // namespace corvane
