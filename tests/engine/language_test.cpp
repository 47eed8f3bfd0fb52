/*
 * Switches the program language and checks the English and Chinese results of translated,
 * seconds_label and the play page. Empty or unknown text must pass through unchanged, and every
 * catalogue animation needs a distinct English name.
 */
#include "engine/language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "animations/catalogue.h"
#include "engine/play_video.h"
#include "model/tables.h"

namespace corvane {
namespace {

// The engine's texts come from the catalogue built beside the program, with
// the C library's built-in C.UTF-8 only: no generated locale is needed.
class EngineLanguage : public testing::Test {
protected:
    // Chinese is restored after every test, even a failed one, so later tests start from it.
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
    // Pause entry 21 reads "2.0 s" in English and "2.0秒" in Chinese.
    EXPECT_EQ(seconds_label(pause_label_number(PAUSE_TIMES[21])), "2.0 s");
    EXPECT_STREQ(translated(""), "");  // never the catalogue's header
    // Text missing from the catalogue comes back unchanged.
    EXPECT_STREQ(translated("不在目录中的文字"), "不在目录中的文字");

    use_program_language(Language::Chinese);
    for (const Case& c : cases) EXPECT_STREQ(translated(c.source), c.source);
    EXPECT_EQ(seconds_label(pause_label_number(PAUSE_TIMES[21])), "2.0秒");
}

// The page that plays a video where no player is set speaks the program's language.
TEST_F(EngineLanguage, ThePlayPageIsInTheChosenLanguage) {
    use_program_language(Language::English);
    const std::string english = play_page_html("/videos/a.mp4", "");
    // The background choices appear as option elements in the page's language.
    EXPECT_NE(english.find("<option>Black background</option><option>White background</option>"), std::string::npos);
    EXPECT_NE(english.find("<br><br>You can also download <span"), std::string::npos) << english;

    use_program_language(Language::Chinese);
    const std::string chinese = play_page_html("/videos/a.mp4", "");
    EXPECT_NE(chinese.find("<option>黑色背景</option><option>白色背景</option>"), std::string::npos);
    EXPECT_NE(chinese.find("QQ浏览器等。<br><br>您也可以下载 <span style='color:red'>射手影音</span> 来播放视频。</font>"),
              std::string::npos)
        << chinese;
}

TEST_F(EngineLanguage, EveryAnimationHasItsOwnEnglishName) {
    use_program_language(Language::English);
    // The set starts with the no-animation name, so an animation translated to that name counts as
    // a duplicate.
    std::set<std::string> names{translated(NO_ANIMATION_NAME)};
    for (const CatalogueEntry& entry : animation_catalogue()) {
        const std::string name = translated(entry.name);
        // An unchanged name means the catalogue has no English text for that entry.
        EXPECT_NE(name, entry.name) << "untranslated: " << entry.code;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    }
    // The total of 98 is the 97 animations plus the no-animation entry, all distinct.
    EXPECT_EQ(names.size(), 98u);
}

}  // namespace
}  // namespace corvane
