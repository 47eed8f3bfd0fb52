/*
 * Byte-level text routines: trimming, ASCII case-insensitive comparison, splitting, number checks,
 * UTF-8-aware cutting and excerpts, printf formatting and "%s" substitution. Case folding touches
 * only A to Z, so UTF-8 bytes pass unchanged; cutting and excerpts step back over or gather
 * continuation bytes so that no character is split.
 */
#include "support/text.h"

#include <cstdarg>
#include <cstdio>

namespace corvane {
namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_text_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && is_text_whitespace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_right(text);
    while (!text.empty() && is_text_whitespace(text.front())) text.remove_prefix(1);
    return text;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

std::string to_lower_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = lower_ascii(c);
    return lower;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    if (prefix.empty()) return text.empty();
    // substr clamps when the text is shorter, so no size check is needed here.
    return text.substr(0, prefix.size()) == prefix;
}

bool starts_with_ignore_case(std::string_view text, std::string_view prefix) {
    if (prefix.empty()) return text.empty();
    return text.size() >= prefix.size() && equals_ignore_case(text.substr(0, prefix.size()), prefix);
}

bool ends_with(std::string_view text, std::string_view suffix) {
    if (suffix.empty()) return text.empty();
    // The size check comes first because substr throws when its start lies past the end.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool ends_with_ignore_case(std::string_view text, std::string_view suffix) {
    if (suffix.empty()) return text.empty();
    return text.size() >= suffix.size() &&
           equals_ignore_case(text.substr(text.size() - suffix.size()), suffix);
}

// E.g. cursor "a,,b" with "," gives "a", then "", then "b" (emptying the cursor), then nothing.
std::optional<std::string_view> next_token(std::optional<std::string_view>& cursor,
                                           std::string_view delimiters) {
    if (!cursor) return std::nullopt;
    std::string_view rest = *cursor;
    std::size_t end = rest.find_first_of(delimiters);
    if (end == std::string_view::npos) {
        cursor.reset();
        return rest;
    }
    cursor = rest.substr(end + 1);
    return rest.substr(0, end);
}

bool is_number(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || !is_digit(text.front())) return false;
    bool seen_point = false;
    // "-3.5" and "3." pass; ".5", "-" and "1.2.3" fail.
    for (char c : text.substr(1)) {
        if (c == '.' && !seen_point) {
            seen_point = true;
        } else if (!is_digit(c)) {
            return false;
        }
    }
    return true;
}

std::string_view cut_utf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // a continuation byte
    return text.substr(0, end);
}

std::string shortened(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    return std::string(cut_utf8(text, maxBytes)) + "…";
}

std::string excerpt(std::string_view text, const ExcerptBounds& bounds) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t lines = 1;
    std::size_t column = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Each step takes one character: a lead byte with its continuation bytes, or the \r\n
        // pair.
        std::size_t length = text.compare(at, 2, "\r\n") == 0 ? 2 : 1;  // the pair is one line break
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
        const bool lineBreak = text[at + length - 1] == '\n';
        const bool wrap = !lineBreak && column == bounds.lineWidth;
        // Limits are checked before the character is taken, so an 80-wide line holds exactly 80
        // characters and the 81st starts a new line with an inserted break.
        if (characters == bounds.characters || ((lineBreak || wrap) && lines == bounds.lines)) break;
        if (lineBreak || wrap) {
            ++lines;
            column = 0;
        }
        if (wrap) shown += '\n';
        if (!lineBreak) ++column;
        shown.append(text.substr(at, length));
        ++characters;
        at += length;
    }
    // Trailing whitespace is trimmed so the ellipsis follows the last visible character.
    if (at == text.size()) return shown;
    return std::string(trim_right(shown)) + "…";
}

std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // The first vsnprintf consumes its va_list, so the length is measured on a copy.
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length, vsnprintf's failure, yields an empty string.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // size + 1 lets vsnprintf write its terminating null into the string's own final slot.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

std::string with_values(std::string text, std::initializer_list<std::string_view> values) {
    std::size_t from = 0;
    for (std::string_view value : values) {
        const std::size_t slot = text.find("%s", from);
        if (slot == std::string::npos) break;
        text.replace(slot, 2, value);
        // Searching resumes after the inserted value: "%s of %s" with {"%s", "3"} gives "%s of 3".
        from = slot + value.size();
    }
    return text;
}

}  // namespace corvane
