#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/encoding.h"

namespace corvane {
namespace {

const std::string GBK_CHINESE = "\xd6\xd0\xce\xc4";      // "中文"
const std::string UTF8_CHINESE = "\xe4\xb8\xad\xe6\x96\x87";

TEST(Encoding, GbkAndUtf8RoundTrip) {
    EXPECT_EQ(gbk_to_utf8(GBK_CHINESE), UTF8_CHINESE);
    EXPECT_EQ(utf8_to_gbk(UTF8_CHINESE), GBK_CHINESE);
    EXPECT_EQ(gbk_to_utf8("a\\b" + GBK_CHINESE + "c"), "a\\b" + UTF8_CHINESE + "c");
    // A GBK trail byte may be 0x5c ('\'): "\x95\x5c" is one character, not a backslash.
    std::string utf8 = gbk_to_utf8("\x95\x5c");
    EXPECT_EQ(utf8.find('\\'), std::string::npos);
    EXPECT_EQ(utf8_to_gbk(utf8), "\x95\x5c");
    EXPECT_EQ(gbk_to_utf8(""), "");
}

TEST(Encoding, CharactersTheTargetCannotHoldAreDroppedNotFatal) {
    // U+1F600 has no GBK form; the text around it survives.
    EXPECT_EQ(utf8_to_gbk("a\xf0\x9f\x98\x80" + UTF8_CHINESE), "a" + GBK_CHINESE);
    // Malformed input (a lone lead byte, a cut-off sequence) is dropped as well.
    EXPECT_EQ(gbk_to_utf8("x\xff" "y"), "xy");
    EXPECT_EQ(utf8_to_gbk(UTF8_CHINESE + "\xe4\xb8"), GBK_CHINESE);
}

TEST(Encoding, IconvStrZeroFillsAndAlwaysTerminates) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    std::size_t produced = 99;
    EXPECT_EQ(iconvStr("UTF-8", "GBK", "ab", 2, out, sizeof out, &produced), 0);
    EXPECT_EQ(produced, 2u);
    EXPECT_EQ(std::string(out, sizeof out), std::string("ab\0\0\0\0\0\0", 8));

    // Output that does not fit: what fit is kept and the last byte stays zero.
    std::string long_text(20, 'q');
    EXPECT_EQ(iconvStr("UTF-8", "GBK", long_text.data(), long_text.size(), out, sizeof out, &produced),
              ICONV_OUTPUT_FULL);
    EXPECT_EQ(produced, 7u);
    EXPECT_EQ(out[7], '\0');

    EXPECT_EQ(iconvStr("no-such-encoding", "GBK", "ab", 2, out, sizeof out, &produced), ICONV_NO_CONVERTER);
    EXPECT_FALSE(convert_encoding("UTF-8", "no-such-encoding", "ab"));
}

TEST(Encoding, Utf8Validation) {
    struct Case {
        std::string text;
        bool valid;
    };
    for (const Case& c : {Case{"", true}, Case{"plain", true}, Case{UTF8_CHINESE, true},
                          Case{"\xf0\x9f\x98\x80", true}, Case{"\xc0\xaf", false} /* overlong '/' */,
                          Case{"\xed\xa0\x80", false} /* surrogate */, Case{"\xe4\xb8", false},
                          Case{"\x80", false}, Case{"\xf4\x90\x80\x80", false} /* above U+10FFFF */}) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
    }
    EXPECT_EQ(valid_utf8("ok\xff" + UTF8_CHINESE + "\xe4"), "ok" + UTF8_CHINESE);
}

}  // namespace
}  // namespace corvane
