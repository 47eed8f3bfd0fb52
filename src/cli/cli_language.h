#pragma once
// corvane-render's own texts (its help, usage errors and warnings) are written
// in English, as scripts and the manual page have always read them. Under a
// locale that names Chinese they are shown from the gettext catalogue
// "corvane-render" (i18n/cli/zh_CN.po); under any other locale, C and POSIX
// included, as written. The engine's texts it passes on are the engine's own,
// translated by the engine's catalogue.
#include <initializer_list>
#include <string>
#include <string_view>

namespace corvane::cli {

// Marks a text for the catalogue where it stands in a table; cli_text shows it.
constexpr const char* CLI_N_(const char* text) { return text; }

// Chooses the language of the engine's texts and of the command line's own
// from the locale. Call once at start-up.
void use_command_line_language();

// The text in the command line's language.
const char* cli_text(const char* text);
// cli_text with each "%s" replaced by the next of `values`, in order.
std::string cli_text_with(const char* text, std::initializer_list<std::string_view> values);

}  // namespace corvane::cli
