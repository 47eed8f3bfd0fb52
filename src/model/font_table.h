#pragma once
// The caption fonts: display names in the font list's order, each mapped to
// the first font file found for it. A name whose files are all missing is
// left out, and the later names move up.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct FontCandidate;  // platform/font_lookup.h

struct FontEntry {
    std::string displayName;  // "黑体", ... as the font list shows it
    std::string path;         // full path of the font file
};

// Finds the installed file a candidate names, or none.
using FontFinder = std::function<std::optional<std::string>(const FontCandidate&)>;

struct FontTable {
    std::vector<FontEntry> entries;  // index = ProjectSettings::captionFont

    bool empty() const { return entries.empty(); }
    // The entry named `displayName`, or none.
    const FontEntry* find(std::string_view displayName) const;
    // The entry to draw `displayName` with: its own, else the first entry (a
    // project saved on a computer with other fonts); none when the table is empty.
    const FontEntry* entry_for(std::string_view displayName) const;
};

// The table as `find_file` resolves the candidates of each display name.
FontTable build_font_table(const FontFinder& find_file);

// The table of the fonts installed on this computer.
FontTable build_font_table();

}  // namespace corvane
