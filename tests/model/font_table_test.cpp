/*
 * Checks how build_font_table turns a fixed, ordered list of font candidates into display-name
 * entries, and how InstalledFonts looks candidates up among the fonts of the real computer.
 * installed() builds a FontFinder that answers by exact name, so each case decides which
 * candidates exist. The tests then compare the display names and paths that come out, in order.
 * They also check FontTable::find and entry_for for names the table lacks. The last tests run
 * against this computer's own fonts and skip where a needed family is absent.
 */
#include "model/font_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/font_lookup.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A computer whose fonts are the given candidate names, each in /fonts.
FontFinder installed(std::vector<std::string> names) {
    // names is captured by value, so the finder still works after the vector passed in is gone; a
    // candidate matches only on an exact name and then gets /fonts/ plus that name.
    return [names](const FontCandidate& candidate) -> std::optional<std::string> {
        for (const std::string& name : names)
            if (name == candidate.name) return "/fonts/" + name;
        return std::nullopt;
    };
}

// Display names in table order, for comparing with the expected lists.
std::vector<std::string> names_of(const FontTable& table) {
    std::vector<std::string> names;
    for (const FontEntry& entry : table.entries) names.push_back(entry.displayName);
    return names;
}

TEST(FontTable, FirstFoundCandidateWinsAndMissingNamesMoveLaterOnesUp) {
    struct Case {
        std::string title;
        std::vector<std::string> files;
        std::vector<std::string> names;
        std::vector<std::string> paths;
    };
    // Each case gives the installed files, then the display names and paths expected. In the first
    // case SIMHEI.TTF beats WenQuanYi Zen Hei for 黑体 and msyh.ttf beats msyh.ttc, so the earlier
    // candidate wins. In the second case only 微软雅黑 and 幼圆 are found, so they take the first two
    // places.
    const std::vector<Case> cases = {
        {"windows fonts before free ones",
         {"WenQuanYi Zen Hei", "SIMHEI.TTF", "SIMKAI.TTF", "simsun.ttc", "msyh.ttf", "msyh.ttc",
          "simyou.ttf"},
         {"黑体", "楷体", "宋体", "微软雅黑", "幼圆"},
         {"/fonts/SIMHEI.TTF", "/fonts/SIMKAI.TTF", "/fonts/simsun.ttc", "/fonts/msyh.ttf",
          "/fonts/simyou.ttf"}},
        {"msyh.ttc when msyh.ttf is missing",
         {"msyh.ttc", "youyuan.ttf"},
         {"微软雅黑", "幼圆"},
         {"/fonts/msyh.ttc", "/fonts/youyuan.ttf"}},
        {"no msyh at all",
         {"SIMHEI.TTF", "SIMKAI.TTF", "simsun.ttc", "simyou.ttf"},
         {"黑体", "楷体", "宋体", "幼圆"},
         {"/fonts/SIMHEI.TTF", "/fonts/SIMKAI.TTF", "/fonts/simsun.ttc", "/fonts/simyou.ttf"}},
        {"free fonts only",
         {"Noto Sans CJK SC", "AR PL UKai CN", "Noto Serif CJK SC", "WenQuanYi Micro Hei"},
         {"黑体", "楷体", "宋体", "微软雅黑"},
         {"/fonts/Noto Sans CJK SC", "/fonts/AR PL UKai CN", "/fonts/Noto Serif CJK SC",
          "/fonts/WenQuanYi Micro Hei"}},
        {"nothing installed", {}, {}, {}},
    };
    for (const Case& c : cases) {
        // A fresh table for each case; the title is streamed so a failure names its case.
        FontTable table = build_font_table(installed(c.files));
        EXPECT_THAT(names_of(table), ElementsAreArray(c.names)) << c.title;
        std::vector<std::string> paths;
        for (const FontEntry& entry : table.entries) paths.push_back(entry.path);
        EXPECT_THAT(paths, ElementsAreArray(c.paths)) << c.title;
    }
}

TEST(FontTable, UnknownNameIsDrawnWithTheFirstEntry) {
    // SIMKAI.TTF is found before msyh.ttc, so 楷体 is the first entry. find gives null for the
    // absent 黑体, while entry_for falls back to that first entry, even for an empty name.
    FontTable table = build_font_table(installed({"SIMKAI.TTF", "msyh.ttc"}));
    EXPECT_EQ(table.find("微软雅黑")->path, "/fonts/msyh.ttc");
    EXPECT_EQ(table.find("黑体"), nullptr);
    EXPECT_EQ(table.entry_for("微软雅黑")->path, "/fonts/msyh.ttc");
    EXPECT_EQ(table.entry_for("黑体")->displayName, "楷体");
    EXPECT_EQ(table.entry_for("")->displayName, "楷体");

    FontTable none = build_font_table(installed({}));
    EXPECT_TRUE(none.empty());
    // With no entries there is nothing to fall back to, so entry_for returns null.
    EXPECT_EQ(none.entry_for("黑体"), nullptr);
}

// The CJK fonts the program is installed with on this platform.
TEST(FontTable, InstalledFontsOfThisComputer) {
    FontTable table = build_font_table();
    // At least four entries are needed before their first four names are compared; every path must
    // be an existing regular file.
    ASSERT_GE(table.entries.size(), 4u);
    std::vector<std::string> names = names_of(table);
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 4),
                ElementsAre("黑体", "楷体", "宋体", "微软雅黑"));
    for (const FontEntry& entry : table.entries)
        EXPECT_TRUE(std::filesystem::is_regular_file(entry.path)) << entry.displayName << " " << entry.path;
}

TEST(InstalledFonts, FindsFilesIgnoringCaseAndFamiliesByName) {
    InstalledFonts fonts;
    // The upper-case request finds the lower-case file, so file names match ignoring case; the
    // family name then finds that same file.
    std::optional<std::string> byFile = fonts.find({FontCandidate::Kind::FileName, "WQY-ZENHEI.TTC"});
    ASSERT_TRUE(byFile);
    EXPECT_EQ(std::filesystem::path(*byFile).filename(), "wqy-zenhei.ttc");
    EXPECT_EQ(fonts.find({FontCandidate::Kind::Family, "WenQuanYi Zen Hei"}), byFile);

    // A file name without its extension finds nothing, so a name must match in full.
    EXPECT_EQ(fonts.find({FontCandidate::Kind::FileName, "wqy-zenhei"}), std::nullopt);
    EXPECT_EQ(fonts.find({FontCandidate::Kind::FileName, "no-such-font.ttf"}), std::nullopt);
    EXPECT_EQ(fonts.find({FontCandidate::Kind::Family, "No Such Family"}), std::nullopt);
}

// A family of several files gives its upright regular face, not the first
// file by name (which for most families is the bold one).
TEST(InstalledFonts, FamilyGivesItsRegularFace) {
    InstalledFonts fonts;
    // The test needs a family of several files, so it skips where the bold file is absent.
    if (!fonts.find({FontCandidate::Kind::FileName, "DejaVuSans-Bold.ttf"}))
        GTEST_SKIP() << "needs the DejaVu Sans family with its bold face";
    std::optional<std::string> regular = fonts.find({FontCandidate::Kind::Family, "DejaVu Sans"});
    ASSERT_TRUE(regular);
    EXPECT_EQ(std::filesystem::path(*regular).filename(), "DejaVuSans.ttf");
}

}  // namespace
}  // namespace corvane
