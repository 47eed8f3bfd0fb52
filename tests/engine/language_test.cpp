#include "engine/language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "animations/catalogue.h"
#include "model/tables.h"

namespace corvane {
namespace {

// The engine's texts come from the catalogue built beside the program, with
// the C library's built-in C.UTF-8 only: no generated locale is needed.
class EngineLanguage : public testing::Test {
protected:
    void TearDown() override { use_program_language(Language::Chinese); }
};

TEST_F(EngineLanguage, TextsAreShownInTheChosenLanguage) {
    struct Case {
        const char* source;
        const char* english;
    };
    const Case cases[] = {
        {NO_ANIMATION_NAME, "No animation"},
        {"从左向右展开", "Wipe from left to right"},
        {"从中间向四周展开(圆)", "Circle opening out"},
        {"黑底白字", "Wht/blk"},
        {"自定义...", "Custom..."},
    };
    use_program_language(Language::English);
    for (const Case& c : cases) EXPECT_STREQ(translated(c.source), c.english) << c.source;
    EXPECT_EQ(seconds_label(pause_label_number(PAUSE_TIMES[21])), "2.0 s");
    EXPECT_STREQ(translated(""), "");  // never the catalogue's header
    EXPECT_STREQ(translated("不在目录中的文字"), "不在目录中的文字");

    use_program_language(Language::Chinese);
    for (const Case& c : cases) EXPECT_STREQ(translated(c.source), c.source);
    EXPECT_EQ(seconds_label(pause_label_number(PAUSE_TIMES[21])), "2.0秒");
}

TEST_F(EngineLanguage, EveryAnimationHasItsOwnEnglishName) {
    use_program_language(Language::English);
    std::set<std::string> names{translated(NO_ANIMATION_NAME)};
    for (const CatalogueEntry& entry : animation_catalogue()) {
        const std::string name = translated(entry.name);
        EXPECT_NE(name, entry.name) << "untranslated: " << entry.code;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    }
    EXPECT_EQ(names.size(), 98u);
}

}  // namespace
}  // namespace corvane
