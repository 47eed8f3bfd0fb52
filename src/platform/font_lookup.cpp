/*
 * Looks up font files through a fontconfig configuration loaded once when InstalledFonts is made.
 * find turns a candidate into a query pattern (a family name, or an empty pattern that lists every
 * face), list_font_faces reads each match's file, weight, slant and width and sorts the faces by
 * path, and find then picks either the plainest face of the family or the first face whose file
 * name matches.
 */
#include "platform/font_lookup.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "support/files.h"
#include "support/text.h"

namespace corvane {
namespace {

using PatternHandle = UniqueHandle<FcPattern*, &FcPatternDestroy>;
using ObjectSetHandle = UniqueHandle<FcObjectSet*, &FcObjectSetDestroy>;
using FontSetHandle = UniqueHandle<FcFontSet*, &FcFontSetDestroy>;

// One installed face: its file and its style.
struct FontFace {
    std::string file;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
};

// How far a face is from the upright, regular, normal-width style captions are drawn in.
std::tuple<bool, int, int> distance_from_plain(const FontFace& face) {
    // Compared as a tuple, so slant decides first, then the weight gap, then the width gap: an
    // upright bold face (weight gap 200 - 80 = 120) beats an italic regular one.
    return {face.slant != FC_SLANT_ROMAN, std::abs(face.weight - FC_WEIGHT_REGULAR),
            std::abs(face.width - FC_WIDTH_NORMAL)};
}

// The installed faces matching `pattern` (an empty pattern lists all), in path order.
std::vector<FontFace> list_font_faces(FcConfig* config, FcPattern* pattern) {
    std::vector<FontFace> faces;
    // The object set names the properties each listed pattern carries; the null pointer ends
    // fontconfig's variadic list.
    ObjectSetHandle objects(FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, FC_WIDTH, static_cast<char*>(nullptr)));
    if (!objects) return faces;
    FontSetHandle fonts(FcFontList(config, pattern, objects.get()));
    if (!fonts) return faces;
    for (int i = 0; i < fonts.get()->nfont; ++i) {
        const FcPattern* found = fonts.get()->fonts[i];
        FcChar8* file = nullptr;
        // A face without a file path cannot be returned, so it is skipped.
        if (FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) continue;
        FontFace face{reinterpret_cast<const char*>(file)};
        FcPatternGetInteger(found, FC_WEIGHT, 0, &face.weight);  // absent: stays regular
        FcPatternGetInteger(found, FC_SLANT, 0, &face.slant);
        FcPatternGetInteger(found, FC_WIDTH, 0, &face.width);
        faces.push_back(std::move(face));
    }
    // Sorting by path makes both ways of choosing repeatable: min_element keeps the first of equal
    // faces, and the file-name loop returns the first match.
    std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) { return a.file < b.file; });
    return faces;
}

}  // namespace

void release_font_config(FcConfig* config) { FcConfigDestroy(config); }

// When loading fails the handle stays empty and find answers nothing for every candidate.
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
    std::vector<FontFace> faces = list_font_faces(config_.get(), pattern.get());
    if (candidate.kind == FontCandidate::Kind::Family) {
        // A family spans several files (regular, bold, italic...): the plainest face, the first in
        // path order among equals.
        auto plainest = std::min_element(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
            return distance_from_plain(a) < distance_from_plain(b);
        });
        if (plainest == faces.end()) return std::nullopt;
        return std::move(plainest->file);
    }
    // Only the file name part of each path is compared, both sides lowered, so a matching folder
    // name never counts.
    const std::string wantedName = to_lower_ascii(candidate.name);
    for (FontFace& face : faces)
        if (to_lower_ascii(file_name_part(face.file)) == wantedName) return std::move(face.file);
    return std::nullopt;
}

}  // namespace corvane
