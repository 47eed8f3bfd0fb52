#pragma once
// Finding installed font files through fontconfig.
#include <optional>
#include <string>
#include <string_view>

#include "support/unique_handle.h"

typedef struct _FcConfig FcConfig;  // as fontconfig declares it

namespace corvane {

void release_font_config(FcConfig* config);

// One way to name a font: by its file name ("SIMHEI.TTF", letter case
// ignored) or by a family name ("WenQuanYi Zen Hei").
struct FontCandidate {
    enum class Kind { FileName, Family };
    Kind kind;
    std::string_view name;
};

// The fonts installed on this computer, as fontconfig's configuration knows
// them when the object is made.
class InstalledFonts {
public:
    InstalledFonts();

    // Full path of the installed file the candidate names, or none: for a
    // file name the first in path order; for a family its face nearest to
    // upright regular weight and normal width, the first in path order among equals.
    std::optional<std::string> find(const FontCandidate& candidate) const;

private:
    UniqueHandle<FcConfig*, &release_font_config> config_;
};

}  // namespace corvane
