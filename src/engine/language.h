#pragma once
// The language of the engine's texts, and where the front ends find their own
// catalogues. The choice itself (locale and preference) is support/language.h.
#include <string>

#include "support/language.h"

namespace corvane {

// The engine's and the command line's texts are in `language` from now on.
// Call at start-up, before threads start.
void use_program_language(Language language);

// The folder of the gettext catalogues (<folder>/en/LC_MESSAGES/corvane.mo).
std::string gettext_catalogue_dir();

// The folder of the desktop program's Qt catalogues (corvane_en.qm).
std::string desktop_catalogue_dir();

}  // namespace corvane
