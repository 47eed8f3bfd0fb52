#pragma once
// Small text routines. Whitespace means exactly space, tab, line feed and
// carriage return.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

bool is_text_whitespace(char c);

std::string_view trim_right(std::string_view text);
std::string_view trim(std::string_view text);

// An empty prefix or suffix matches only an empty text.
bool starts_with(std::string_view text, std::string_view prefix);
bool starts_with_ignore_case(std::string_view text, std::string_view prefix);
bool ends_with(std::string_view text, std::string_view suffix);
bool ends_with_ignore_case(std::string_view text, std::string_view suffix);

bool equals_ignore_case(std::string_view a, std::string_view b);
std::string to_lower_ascii(std::string_view text);

// `text` with each "%s" replaced by the next of `values`, in order; a value's
// own "%s" stays as it is. Slots beyond the values stay too.
std::string with_values(std::string text, std::initializer_list<std::string_view> values);

// The field that starts at `cursor`, ended by any character of `delimiters`;
// the cursor moves behind that delimiter. The last field empties the cursor;
// an empty cursor gives nothing. Adjacent delimiters give empty fields.
std::optional<std::string_view> next_token(std::optional<std::string_view>& cursor,
                                           std::string_view delimiters);

// An optional minus sign, a digit, then digits with at most one decimal point.
bool is_number(std::string_view text);

// The longest start of UTF-8 `text` of at most `maxBytes` bytes that does not
// end inside a character.
std::string_view cut_utf8(std::string_view text, std::size_t maxBytes);

// `text` when it has at most `maxBytes` bytes, else its start cut that way
// followed by "…", for showing a text of any length on one screen.
std::string shortened(std::string_view text, std::size_t maxBytes);

// The bounds of a text excerpt that fits a message box on any screen.
struct ExcerptBounds {
    std::size_t characters = 300;
    std::size_t lines = 10;
    std::size_t lineWidth = 80;  // characters; a longer line is broken there
};

// The start of UTF-8 `text` within `bounds`, its long lines broken and "\r\n"
// read as "\n", followed by "…" when anything was left out.
std::string excerpt(std::string_view text, const ExcerptBounds& bounds = {});

// printf into a std::string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace corvane
