/*
 * Builds both catalogue folders under the program's share folder, and points the engine's language
 * at the gettext one.
 */
#include "engine/language.h"

#include "platform/program_data.h"

namespace corvane {

void use_program_language(Language language) { use_language(language, gettext_catalogue_dir()); }

std::string gettext_catalogue_dir() { return program_share_dir() + "/locale"; }

std::string desktop_catalogue_dir() { return program_share_dir() + "/corvane/translations"; }

}  // namespace corvane
