#include "platform/font_lookup.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "support/files.h"
#include "support/text.h"

namespace corvane {
namespace {

using PatternHandle = UniqueHandle<FcPattern*, &FcPatternDestroy>;
using ObjectSetHandle = UniqueHandle<FcObjectSet*, &FcObjectSetDestroy>;
using FontSetHandle = UniqueHandle<FcFontSet*, &FcFontSetDestroy>;

// Paths of the installed fonts matching `pattern` (an empty pattern lists all).
std::vector<std::string> list_font_files(FcConfig* config, FcPattern* pattern) {
    std::vector<std::string> files;
    ObjectSetHandle objects(FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr)));
    if (!objects) return files;
    FontSetHandle fonts(FcFontList(config, pattern, objects.get()));
    if (!fonts) return files;
    for (int i = 0; i < fonts.get()->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts.get()->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.emplace_back(reinterpret_cast<const char*>(file));
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void release_font_config(FcConfig* config) { FcConfigDestroy(config); }

InstalledFonts::InstalledFonts() : config_(FcInitLoadConfigAndFonts()) {}

std::optional<std::string> InstalledFonts::find(const FontCandidate& candidate) const {
    if (!config_) return std::nullopt;
    PatternHandle pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    if (candidate.kind == FontCandidate::Kind::Family) {
        std::string family(candidate.name);
        if (!FcPatternAddString(pattern.get(), FC_FAMILY,
                                reinterpret_cast<const FcChar8*>(family.c_str())))
            return std::nullopt;
    }
    const std::string wantedName = to_lower_ascii(candidate.name);
    for (std::string& file : list_font_files(config_.get(), pattern.get())) {
        if (candidate.kind == FontCandidate::Kind::Family ||
            to_lower_ascii(file_name_part(file)) == wantedName)
            return std::move(file);
    }
    return std::nullopt;
}

}  // namespace corvane
