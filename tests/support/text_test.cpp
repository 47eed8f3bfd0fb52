#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/text.h"

namespace corvane {
namespace {

TEST(Text, Trim) {
    EXPECT_EQ(trim("  a b \r\n\t"), "a b");
    EXPECT_EQ(trim_right("  a b \r\n"), "  a b");
    EXPECT_EQ(trim(" \t\r\n"), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("\va\f"), "\va\f");  // only space, tab, CR and LF are whitespace
}

TEST(Text, PrefixAndSuffixTests) {
    struct Case {
        const char* text;
        const char* affix;
        bool starts, starts_nocase, ends, ends_nocase;
    };
    for (const Case& c : {
             Case{"Picture.JPG", "Pic", true, true, false, false},
             Case{"Picture.JPG", "pic", false, true, false, false},
             Case{"Picture.JPG", ".jpg", false, false, false, true},
             Case{"Picture.JPG", ".JPG", false, false, true, true},
             Case{"ab", "abc", false, false, false, false},
             Case{"abc", "", false, false, false, false},  // an empty affix matches only an empty text
             Case{"", "", true, true, true, true},
         }) {
        EXPECT_EQ(starts_with(c.text, c.affix), c.starts) << c.text << " / " << c.affix;
        EXPECT_EQ(starts_with_ignore_case(c.text, c.affix), c.starts_nocase) << c.text << " / " << c.affix;
        EXPECT_EQ(ends_with(c.text, c.affix), c.ends) << c.text << " / " << c.affix;
        EXPECT_EQ(ends_with_ignore_case(c.text, c.affix), c.ends_nocase) << c.text << " / " << c.affix;
    }
}

std::vector<std::string> all_tokens(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> fields;
    std::optional<std::string_view> cursor = text;
    while (auto field = next_token(cursor, delimiters)) fields.emplace_back(*field);
    EXPECT_FALSE(cursor);
    return fields;
}

TEST(Text, NextTokenSplitsFieldsIncludingEmptyOnes) {
    EXPECT_EQ(all_tokens("a^b^^c", "^"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(all_tokens("url|123|name.mp3\n", "|\n"), (std::vector<std::string>{"url", "123", "name.mp3", ""}));
    EXPECT_EQ(all_tokens("single", ","), (std::vector<std::string>{"single"}));
    EXPECT_EQ(all_tokens("", ","), (std::vector<std::string>{""}));
    std::optional<std::string_view> empty;
    EXPECT_FALSE(next_token(empty, ","));
}

TEST(Text, WithValuesFillsTheSlotsInOrder) {
    EXPECT_EQ(with_values("%s to %s", {"1", "9"}), "1 to 9");
    EXPECT_EQ(with_values("file %s", {"a%sb", "unused"}), "file a%sb");  // a value's own slot stays
    EXPECT_EQ(with_values("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(with_values("no slot", {"x"}), "no slot");
}

TEST(Text, IsNumber) {
    for (const char* number : {"0", "42", "-7", "-3.25", "12.", "007"}) EXPECT_TRUE(is_number(number)) << number;
    for (const char* other : {"", "-", ".5", "-.5", "1.2.3", "1e5", " 1", "1 ", "+1", "12a"}) {
        EXPECT_FALSE(is_number(other)) << other;
    }
}

// A text of any length is shown cut at a character boundary, with an ellipsis.
TEST(Text, ShortenedForShowing) {
    EXPECT_EQ(shortened("abc", 3), "abc");
    EXPECT_EQ(shortened("abcd", 3), "abc…");
    EXPECT_EQ(shortened("ab相册", 4), "ab…");  // "相" takes bytes 3 to 5
    EXPECT_EQ(shortened("ab相册", 5), "ab相…");
    EXPECT_EQ(shortened("", 0), "");
    const std::string huge(10 << 20, 'x');
    EXPECT_EQ(shortened(huge, 2000).size(), 2000u + std::string("…").size());
}

// A server's text of any size or shape becomes a few lines of readable length.
TEST(Text, ExcerptFitsOneMessageBox) {
    const ExcerptBounds small{10, 3, 4};
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"abcdefgh", "abcd\nefgh"},                  // a long line is broken at its width
        {"ab\r\nc\ref", "ab\r\nc\ref"},              // "\r\n" is one break, a lone "\r" a character
        {"abcdefghijkl", "abcd\nefgh\nij…"},        // ten characters at most
        {"a\nb\nc\nd", "a\nb\nc…"},                // three lines at most
        {"a\n\n\n\n\n", "a…"},                     // blank lines count, and trailing space is dropped
        {"相册相册相册", "相册相册\n相册"},             // characters, not bytes
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(excerpt(c.text, small), c.shown) << c.text;
    const std::string huge(10 << 20, 'x');
    const std::string shown = excerpt(huge);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 3);
    EXPECT_EQ(shown.size(), 300u + 3 + std::string("…").size());
}

}  // namespace
}  // namespace corvane
