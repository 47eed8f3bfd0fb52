/*
 * Reads the locale once, gives the engine its language (Chinese when the locale names none) and
 * remembers whether the command line's own texts come from its gettext catalogue, which cli_text
 * then consults.
 */
#include "cli/cli_language.h"

#include <libintl.h>

#include "engine/language.h"
#include "support/text.h"

namespace corvane::cli {
namespace {

constexpr const char* TEXT_DOMAIN = "corvane-render";

bool inChinese = false;

}  // namespace

void use_command_line_language() {
    const std::optional<Language> named = language_named_by_locale();
    use_program_language(named.value_or(Language::Chinese));
    inChinese = named == Language::Chinese;
    ::bindtextdomain(TEXT_DOMAIN, gettext_catalogue_dir().c_str());
    ::bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");
}

// An empty text skips gettext, which would map an empty string to the catalogue header.
const char* cli_text(const char* text) { return inChinese && *text ? ::dgettext(TEXT_DOMAIN, text) : text; }

std::string cli_text_with(const char* text, std::initializer_list<std::string_view> values) {
    return with_values(cli_text(text), values);
}

}  // namespace corvane::cli
