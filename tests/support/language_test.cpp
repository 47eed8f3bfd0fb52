/*
 * Tests how the program chooses its language from locale variables and a saved preference. The
 * environment is replaced by a lookup over a fixed map, so no real variables are read.
 * language_of_locale always yields a language and falls back to Chinese. language_named_by_locale
 * yields one only when the locale names English or Chinese. chosen_language lets a known
 * preference win over the locale.
 */
#include "support/language.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <string>

namespace corvane {
namespace {

using Variables = std::map<std::string, std::string>;

EnvironmentLookup lookup_in(const Variables& variables) {
    // The lambda keeps a reference to the map and returns pointers into its strings, so the map
    // must outlive every call. A missing name gives null.
    return [&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(Language, TheLocaleChoosesAsGettextReadsIt) {
    struct Case {
        Variables variables;
        Language language;
    };
    // The cases show LC_ALL over LC_MESSAGES over LANG, with empty values skipped. Any language
    // other than English or Chinese falls back to Chinese, and a LANGUAGE list with no entry of
    // ours leaves the choice to the locale.
    const Case cases[] = {
        {{}, Language::Chinese},
        {{{"LANG", "C"}}, Language::Chinese},
        {{{"LANG", "POSIX"}}, Language::Chinese},
        {{{"LANG", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
        {{{"LANG", "zh_TW.UTF-8"}}, Language::Chinese},
        {{{"LANG", "de_DE.UTF-8"}}, Language::Chinese},  // no German: the program's own texts
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, Language::Chinese},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::English},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::Chinese},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US"}}, Language::English},  // empty is unset
        // LANGUAGE comes first, its first entry that names one of ours decides ...
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_GB:zh"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de:zh_CN"}}, Language::Chinese},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}}, Language::English},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, Language::English},
        // ... but not under the C locale, nor without any locale.
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::Chinese},
        {{{"LC_ALL", "POSIX"}, {"LANGUAGE", "en"}}, Language::Chinese},
        {{{"LANGUAGE", "en"}}, Language::Chinese},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The cases have no names, so the variables are spelled out in the failure message.
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        EXPECT_EQ(language_of_locale(lookup_in(c.variables)), c.language) << shown;
    }
}

// corvane-render's own texts change only under a locale that names a language.
TEST(Language, OnlySomeLocalesNameALanguage) {
    // C, POSIX, no locale and an unsupported language all give nullopt, and under C or POSIX even
    // a set LANGUAGE does not change that.
    const std::pair<Variables, std::optional<Language>> cases[] = {
        {{}, std::nullopt},
        {{{"LANG", "C.UTF-8"}}, std::nullopt},
        {{{"LC_ALL", "POSIX"}, {"LANGUAGE", "zh_CN"}}, std::nullopt},
        {{{"LANG", "de_DE.UTF-8"}}, std::nullopt},
        {{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en"}}, Language::English},
    };
    for (const auto& [variables, named] : cases) EXPECT_EQ(language_named_by_locale(lookup_in(variables)), named);
}

TEST(Language, ThePreferenceOverridesTheLocale) {
    const Variables english{{"LANG", "en_US.UTF-8"}};
    const Variables chinese{{"LANG", "zh_CN.UTF-8"}};
    EXPECT_EQ(chosen_language("zh_CN", lookup_in(english)), Language::Chinese);
    EXPECT_EQ(chosen_language("en", lookup_in(chinese)), Language::English);
    // An empty preference leaves the choice to the locale.
    EXPECT_EQ(chosen_language("", lookup_in(english)), Language::English);
    EXPECT_EQ(chosen_language("", lookup_in(chinese)), Language::Chinese);
    EXPECT_EQ(chosen_language("klingon", lookup_in(english)), Language::English);  // unknown: the locale
    // language_code yields the codes the preference uses, so a stored code chooses its language
    // again through chosen_language.
    EXPECT_STREQ(language_code(Language::Chinese), "zh_CN");
    EXPECT_STREQ(language_code(Language::English), "en");
}

}  // namespace
}  // namespace corvane
