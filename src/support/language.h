#pragma once
// The language a person reads the program in, and the texts of the engine and
// the command line in it.
//
// The program's own texts are Chinese; English is a translation. The locale
// chooses, read the way gettext reads it; the preference `ui_language`
// overrides the locale. The engine's texts are looked up in the gettext
// catalogue "corvane" with their Chinese text as the key, so a text is
// written once, where it is made, and translated where a person reads it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class Language { Chinese, English };

// Values of the preference `ui_language`.
inline constexpr std::string_view UI_LANGUAGE_FOLLOW_LOCALE = "";
inline constexpr std::string_view UI_LANGUAGE_CHINESE = "zh_CN";
inline constexpr std::string_view UI_LANGUAGE_ENGLISH = "en";

// Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* process_environment(const char* name);

// The language the locale names. The locale's name is the first non-empty of
// LC_ALL, LC_MESSAGES and LANG; unless it is "C" or "POSIX", a non-empty
// LANGUAGE list comes first, and its first entry that names Chinese or
// English decides. "zh…" is Chinese, "en…" English; anything else, C and
// POSIX included, and no locale at all name neither.
std::optional<Language> language_named_by_locale(const EnvironmentLookup& environment = process_environment);

// The language the locale asks for: the one it names, else the program's own
// Chinese texts.
Language language_of_locale(const EnvironmentLookup& environment = process_environment);

// The language of the preference: "zh_CN" and "en" choose, "" and any other
// value follow the locale.
Language chosen_language(std::string_view preference, const EnvironmentLookup& environment = process_environment);

// "zh_CN" or "en": the language's part of catalogue names and its preference value.
const char* language_code(Language language);

// The language the texts are shown in: the catalogues under `localeDir`
// (<localeDir>/en/LC_MESSAGES/corvane.mo) are used from now on. Call at
// start-up, before threads start: it sets LANGUAGE for gettext and, where the
// messages locale is C, selects C.UTF-8 for messages, which needs no
// generated locale.
void use_language(Language language, const std::string& localeDir);
Language current_language();

// Marks a text for the catalogue where it stands in a table; it is
// translated where it is shown, with translated().
constexpr const char* N_(const char* text) { return text; }

// The text in the current language: its translation, or the text itself.
const char* translated(const char* text);
std::string translated(std::string_view text);
// The translation of `text` with its "%s" replaced by `value`: "视频长度: %s".
std::string translated_with(const char* text, std::string_view value);
// The singular or plural form for `count`; the Chinese texts have one form.
const char* translated_plural(const char* singular, const char* plural, unsigned long count);

}  // namespace corvane
