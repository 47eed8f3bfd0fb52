#include "support/language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "support/text.h"

// gettext keeps the texts it has looked up until this counter changes: a new
// LANGUAGE takes effect once it is raised, as the gettext manual describes.
extern "C" int _nl_msg_cat_cntr;

namespace corvane {

namespace {

constexpr const char* TEXT_DOMAIN = "corvane";

Language current = Language::Chinese;

// The language a locale or LANGUAGE entry names, if it names one of ours.
std::optional<Language> language_named(std::string_view name) {
    if (starts_with(name, "zh")) return Language::Chinese;
    if (starts_with(name, "en")) return Language::English;
    return std::nullopt;
}

const char* non_empty(const char* value) { return value && *value ? value : nullptr; }

}  // namespace

const char* process_environment(const char* name) { return std::getenv(name); }

std::optional<Language> language_named_by_locale(const EnvironmentLookup& environment) {
    const char* locale = non_empty(environment("LC_ALL"));
    if (!locale) locale = non_empty(environment("LC_MESSAGES"));
    if (!locale) locale = non_empty(environment("LANG"));
    if (!locale) return std::nullopt;
    const std::string_view localeName = locale;
    if (localeName == "C" || localeName == "POSIX") return std::nullopt;
    if (const char* list = non_empty(environment("LANGUAGE"))) {
        std::optional<std::string_view> cursor = std::string_view(list);
        while (auto entry = next_token(cursor, ":"))
            if (auto language = language_named(*entry)) return language;
    }
    return language_named(localeName);
}

Language language_of_locale(const EnvironmentLookup& environment) {
    return language_named_by_locale(environment).value_or(Language::Chinese);
}

Language chosen_language(std::string_view preference, const EnvironmentLookup& environment) {
    if (preference == UI_LANGUAGE_CHINESE) return Language::Chinese;
    if (preference == UI_LANGUAGE_ENGLISH) return Language::English;
    return language_of_locale(environment);
}

const char* language_code(Language language) { return language == Language::English ? "en" : "zh_CN"; }

void use_language(Language language, const std::string& localeDir) {
    current = language;
    // gettext takes the language from LANGUAGE, but ignores it while the
    // messages locale is C; C.UTF-8 is built into the C library.
    ::setenv("LANGUAGE", language_code(language), 1);
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    ::bindtextdomain(TEXT_DOMAIN, localeDir.c_str());
    ::bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
    ++_nl_msg_cat_cntr;
}

Language current_language() { return current; }

const char* translated(const char* text) {
    // The empty text is the key of the catalogue's header: it stays empty.
    return *text ? ::dgettext(TEXT_DOMAIN, text) : text;
}

std::string translated(std::string_view text) { return translated(std::string(text).c_str()); }

std::string translated_with(const char* text, std::string_view value) {
    return with_values(translated(text), {value});
}

const char* translated_plural(const char* singular, const char* plural, unsigned long count) {
    return ::dngettext(TEXT_DOMAIN, singular, plural, count);
}

}  // namespace corvane
