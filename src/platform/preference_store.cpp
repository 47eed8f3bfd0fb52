/*
 * Reads and rewrites a small INI-style preferences file under one process-wide mutex. Each read
 * loads the whole file, splits it into lines and returns the first line whose name matches,
 * unescaped. Each write loads the file, replaces the first matching line where it stands, drops
 * later duplicates, appends the line when the name is absent, then writes the result atomically.
 * Values are escaped on writing so that the trimming done when parsing cannot change them, and
 * numbers are stored as unsigned decimal text.
 */
#include "platform/preference_store.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/dirs.h"
#include "support/files.h"
#include "support/text.h"

namespace corvane {
namespace {

// Written only when the rewritten file would otherwise be empty, so a new file starts with a
// comment line.
constexpr std::string_view FILE_HEADER = "# Corvane preferences\n";

// Serialises the read-modify-write of the file within this process.
std::mutex store_mutex;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool is_valid_name(std::string_view name) {
    // A name must be one that parse_line would give back: no surrounding blanks, no comment or
    // section opener first, no '=' and no control bytes.
    if (name.empty() || name != trim_blanks(name)) return false;
    if (name.front() == '#' || name.front() == ';' || name.front() == '[') return false;
    for (char c : name) {
        if (c == '=' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Backslash, control bytes, and blanks at either end are written as escapes,
// so that every value survives the line format and the trimming on reading.
std::string escape_value(std::string_view value) {
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto c = static_cast<unsigned char>(value[i]);
        // Only a blank at the first or last position is escaped: " a b" becomes "\x20a b", keeping
        // the inner blank as it is.
        bool edge_blank = is_blank(value[i]) && (i == 0 || i + 1 == value.size());
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c < 0x20 || c == 0x7f || edge_blank) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            escaped += hex;
        } else {
            escaped += value[i];
        }
    }
    return escaped;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Unknown or cut-off escapes are kept as they stand.
std::string unescape_value(std::string_view value) {
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') {
            plain += '\\';
            ++i;
        } else if (value[i] == '\\' && i + 3 < value.size() && value[i + 1] == 'x' &&
                   hex_digit(value[i + 2]) >= 0 && hex_digit(value[i + 3]) >= 0) {
            // Only a backslash, 'x' and two hex digits decode to one byte, so a cut-off "\x2" at
            // the end of a value stays as written.
            plain += static_cast<char>(hex_digit(value[i + 2]) * 16 + hex_digit(value[i + 3]));
            i += 3;
        } else {
            plain += value[i];
        }
    }
    return plain;
}

struct ValueLine {
    std::string_view name;
    std::string_view raw_value;  // as written, escapes included
};

// The name and value of one line, or nothing for comments, sections, blank
// and garbled lines.
std::optional<ValueLine> parse_line(std::string_view line) {
    // A trailing carriage return is dropped so that files with CRLF line ends still parse.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view content = trim_blanks(line);
    if (content.empty() || content.front() == '#' || content.front() == ';' || content.front() == '[') {
        return std::nullopt;
    }
    // The first '=' splits the line, so the value may itself hold '='.
    std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view name = trim_blanks(content.substr(0, equals));
    if (!is_valid_name(name)) return std::nullopt;
    return ValueLine{name, trim_blanks(content.substr(equals + 1))};
}

std::vector<std::string_view> split_lines(std::string_view content) {
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        if (end == std::string_view::npos) end = content.size();
        lines.push_back(content.substr(0, end));
        // The min handles a last line without a newline; "a\nb\n" gives two lines and no empty
        // third one.
        content.remove_prefix(std::min(end + 1, content.size()));
    }
    return lines;
}

// A preferences file holds a few dozen short lines.
constexpr std::uint64_t MAX_PREFERENCE_FILE_BYTES = 1ull << 20;

// The file's content; empty when it does not exist.
Result<std::string> load(const std::string& file) {
    Result<std::string> content = read_file(file, MAX_PREFERENCE_FILE_BYTES);
    // A missing file reads as empty, so the first write creates it; any other read error is passed
    // on.
    if (!content && content.error().sysErrno == ENOENT) return std::string();
    return content;
}

std::optional<std::string> find_value(const std::string& file, std::string_view name) {
    if (!is_valid_name(name)) return std::nullopt;
    std::lock_guard lock(store_mutex);
    Result<std::string> content = load(file);
    if (!content) return std::nullopt;
    for (std::string_view line : split_lines(*content)) {
        auto value = parse_line(line);
        if (value && value->name == name) return unescape_value(value->raw_value);
    }
    return std::nullopt;
}

Status store_value(const std::string& file, std::string_view name, std::string_view text) {
    if (!is_valid_name(name)) return Error{ErrorKind::Usage, "not a preference name: \"" + std::string(name) + "\""};
    std::lock_guard lock(store_mutex);
    Result<std::string> content = load(file);
    if (!content) return content.status();  // never replace a file we could not read

    std::string new_line = std::string(name) + "=" + escape_value(text);
    std::string rewritten;
    bool placed = false;
    for (std::string_view line : split_lines(*content)) {
        auto value = parse_line(line);
        // The first matching line is replaced where it stands, keeping its place among the other
        // lines.
        if (value && value->name == name) {
            if (placed) continue;  // a later duplicate would only confuse
            rewritten += new_line;
            placed = true;
        } else {
            rewritten += line;
        }
        rewritten += '\n';
    }
    if (rewritten.empty()) rewritten = FILE_HEADER;
    if (!placed) rewritten += new_line + '\n';

    // The configuration folder is created on demand, private to the user, before the atomic write.
    std::string folder(folder_part(file));
    if (!folder.empty()) {
        if (Status made = make_folders(folder, 0700); !made) return made;
    }
    return write_file_atomic(file, rewritten, 0600);
}

}  // namespace

std::string preferences_file() { return config_dir() + "/" + PREFERENCES_FILE_NAME; }

std::optional<std::string> preference_read_string(const std::string& file, std::string_view name) {
    return find_value(file, name);
}

Status preference_write_string(const std::string& file, std::string_view name, std::string_view text) {
    return store_value(file, name, text);
}

std::optional<std::uint32_t> preference_read_number(const std::string& file, std::string_view name) {
    std::optional<std::string> text = find_value(file, name);
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // Ten digits hold every 32-bit value and keep the 64-bit sum below from overflowing.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    // Negative text may reach -2147483648, positive text 4294967295.
    if (magnitude > (negative ? 0x80000000ull : 0xffffffffull)) return std::nullopt;
    // Negative text becomes its two's complement: "-1" gives 0x100000000 - 1 = 4294967295, which
    // is also what preference_write_number writes back for it.
    return static_cast<std::uint32_t>(negative ? 0x100000000ull - magnitude : magnitude);
}

Status preference_write_number(const std::string& file, std::string_view name, std::uint32_t value) {
    return store_value(file, name, std::to_string(value));
}

}  // namespace corvane
