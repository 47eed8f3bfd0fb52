/*
 * Checks the animation chooser's 122 rows: 24 separators without a code and 98 distinct codes,
 * with 99 first and 98 last. Also checks that row texts and codes map to each other both ways.
 */
#include "engine/animation_choice.h"

#include <gtest/gtest.h>

#include <set>

namespace corvane {
namespace {

TEST(Chooser, OneHundredTwentyTwoRowsInGroupOrder) {
    const auto& rows = animation_chooser_rows();
    ASSERT_EQ(rows.size(), 122u);
    EXPECT_EQ(rows[0].text, "无动画");
    EXPECT_EQ(rows[0].code, 99);
    EXPECT_EQ(rows[1].text, "--------------------");
    EXPECT_FALSE(rows[1].code.has_value());
    EXPECT_EQ(rows[2].code, 31);
    EXPECT_EQ(rows[5].text, "--------------------");
    EXPECT_EQ(rows[6].code, 34);
    EXPECT_EQ(rows.back().code, 98);
    std::set<int> codes;
    int separators = 0;
    for (const ChooserRow& row : rows) {
        if (row.code) codes.insert(*row.code);
        else ++separators;
    }
    EXPECT_EQ(separators, 24);
    EXPECT_EQ(codes.size(), 98u);  // the 97 animations and "无动画"
}

TEST(Chooser, RowTextsAndCodesStandForEachOther) {
    for (const ChooserRow& row : animation_chooser_rows()) {
        // Separator rows have no code, so value_or expects them to map to 99, the same as unknown
        // text.
        EXPECT_EQ(animation_code_of_choice(row.text), row.code.value_or(99)) << row.text;
        if (row.code) {
            EXPECT_EQ(animation_choice_text(*row.code), row.text);
        }
    }
    EXPECT_EQ(animation_code_of_choice("no such animation"), 99);
    // Code 93 also gives the no-animation text that code 99's row carries.
    EXPECT_EQ(animation_choice_text(93), "无动画");
}

}  // namespace
}  // namespace corvane
