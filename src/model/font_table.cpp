/*
 * Builds the caption font table and answers lookups on it. For each display name in FONT_CHOICES
 * order, its candidates are tried one by one through a finder, and the first path found becomes
 * that name's entry. The no-argument build_font_table supplies the finder from InstalledFonts; the
 * other form takes any finder.
 */
#include "model/font_table.h"

#include <array>
#include <vector>

#include "platform/font_lookup.h"

namespace corvane {
namespace {

using Kind = FontCandidate::Kind;

struct FontChoice {
    std::string_view displayName;
    std::vector<FontCandidate> candidates;  // tried in order
};

// The Windows file names first (users copy those fonts over), then the
// free fonts that look closest.
const std::array<FontChoice, 5> FONT_CHOICES = {{
    {"黑体",
     {{Kind::FileName, "SIMHEI.TTF"},
      {Kind::Family, "WenQuanYi Zen Hei"},
      {Kind::Family, "Noto Sans CJK SC"}}},
    {"楷体", {{Kind::FileName, "SIMKAI.TTF"}, {Kind::Family, "AR PL UKai CN"}}},
    {"宋体",
     {{Kind::FileName, "simsun.ttc"},
      {Kind::Family, "AR PL UMing CN"},
      {Kind::Family, "Noto Serif CJK SC"}}},
    {"微软雅黑",
     {{Kind::FileName, "msyh.ttf"},
      {Kind::FileName, "msyh.ttc"},
      {Kind::Family, "WenQuanYi Micro Hei"}}},
    {"幼圆", {{Kind::FileName, "simyou.ttf"}, {Kind::FileName, "youyuan.ttf"}}},
}};

}  // namespace

const FontEntry* FontTable::find(std::string_view displayName) const {
    for (const FontEntry& entry : entries)
        if (entry.displayName == displayName) return &entry;
    return nullptr;
}

const FontEntry* FontTable::entry_for(std::string_view displayName) const {
    if (const FontEntry* entry = find(displayName)) return entry;
    return entries.empty() ? nullptr : &entries.front();
}

FontTable build_font_table(const FontFinder& find_file) {
    FontTable table;
    // Entry order follows FONT_CHOICES, so a missing name shifts the later indices: with no 楷体
    // file, 宋体 becomes index 1.
    for (const FontChoice& choice : FONT_CHOICES) {
        for (const FontCandidate& candidate : choice.candidates) {
            if (std::optional<std::string> path = find_file(candidate)) {
                table.entries.push_back({std::string(choice.displayName), std::move(*path)});
                // Stops at the first hit: one entry per display name, and the later candidates are
                // not looked up.
                break;
            }
        }
    }
    return table;
}

FontTable build_font_table() {
    InstalledFonts fonts;
    // `fonts` is captured by reference; this works because build_font_table uses the finder only
    // before it returns.
    return build_font_table([&fonts](const FontCandidate& candidate) { return fonts.find(candidate); });
}

}  // namespace corvane
