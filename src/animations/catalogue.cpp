#include "animations/catalogue.h"

#include <array>

namespace corvane {

namespace {

const std::vector<CatalogueEntry> CATALOGUE = {
    {0, "逐渐缩小", Family::ZoomRotateFlipFade, ParamRule::ZoomSteps, 20, 0.0, 21},
    {1, "逐渐放大", Family::ZoomRotateFlipFade, ParamRule::ZoomSteps, 20, 0.0, 21},
    {2, "从四周向中间展开(方)", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {3, "从左右两侧向中间展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 17},
    {4, "从上下两侧向中间展开", Family::EdgeWipe, ParamRule::HeightOver16, 0, 0.0, 17},
    {5, "从左上角由小变大", Family::GrowShrink, ParamRule::WidthOver16, 0, 0.0, 16},
    {6, "从左上角展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {7, "从左下角由小变大", Family::GrowShrink, ParamRule::WidthOver16, 0, 0.0, 16},
    {8, "从左下角展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {9, "从右上角由小变大", Family::GrowShrink, ParamRule::WidthOver16, 0, 0.0, 16},
    {10, "从右上角展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {11, "从右下角由小变大", Family::GrowShrink, ParamRule::WidthOver16, 0, 0.0, 16},
    {12, "从右下角展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {13, "从左侧中间由小变大", Family::GrowShrink, ParamRule::WidthOver16, 0, 0.0, 16},
    {14, "从上侧中间由小变大", Family::GrowShrink, ParamRule::HeightOver16, 0, 0.0, 16},
    {15, "从右侧中间由小变大", Family::GrowShrink, ParamRule::WidthOver16, 0, 0.0, 16},
    {16, "从下侧中间由小变大", Family::GrowShrink, ParamRule::HeightOver16, 0, 0.0, 16},
    {17, "从中间由小变大", Family::GrowShrink, ParamRule::WidthOver17, 0, 0.0, 18},
    {18, "从中间向四周展开(方)", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {19, "从中间向左右展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {20, "从中间向上下展开", Family::EdgeWipe, ParamRule::HeightOver16, 0, 0.0, 16},
    {21, "从左向右展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {22, "从上向下展开", Family::EdgeWipe, ParamRule::HeightOver16, 0, 0.0, 16},
    {23, "从下向上展开", Family::EdgeWipe, ParamRule::HeightOver16, 0, 0.0, 16},
    {24, "从右向左展开", Family::EdgeWipe, ParamRule::WidthOver16, 0, 0.0, 16},
    {25, "从中间向四周展开(圆)", Family::ShapedReveal, ParamRule::WidthOver16, 0, 0.0, 16},
    {26, "从四周向中间展开(圆)", Family::ShapedReveal, ParamRule::WidthOver16, 0, 0.0, 16},
    {27, "从左向右拖出", Family::SlideDragDoor, ParamRule::WidthOver16, 0, 0.0, 16},
    {28, "从右向左拖出", Family::SlideDragDoor, ParamRule::WidthOver16, 0, 0.0, 16},
    {29, "从上向下拖出", Family::SlideDragDoor, ParamRule::HeightOver16, 0, 0.0, 16},
    {30, "从下向上拖出", Family::SlideDragDoor, ParamRule::HeightOver16, 0, 0.0, 16},
    {31, "淡入淡出", Family::ZoomRotateFlipFade, ParamRule::Constant, 6, 0.0, 17},
    {32, "12点顺时针方向展开", Family::ClockSweep, ParamRule::Angle, 0, 19.8, 20},
    {33, "顺逆时针方向同时展开", Family::ClockSweep, ParamRule::Angle, 0, 11.0, 18},
    {34, "9点顺时针方向展开", Family::ClockSweep, ParamRule::Angle, 0, 19.8, 20},
    {35, "9点逆时针方向展开", Family::ClockSweep, ParamRule::Angle, 0, 19.8, 20},
    {36, "12点逆时针方向展开", Family::ClockSweep, ParamRule::Angle, 0, 19.8, 20},
    {37, "从四角向中间展开", Family::ShapedReveal, ParamRule::WidthOver32, 0, 0.0, 17},
    {38, "从中间向四角展开", Family::ShapedReveal, ParamRule::WidthOver32, 0, 0.0, 17},
    {39, "从四角向中间飞进", Family::SlideDragDoor, ParamRule::WidthOver32, 0, 0.0, 17},
    {40, "从中间向四角飞出", Family::SlideDragDoor, ParamRule::WidthOver32, 0, 0.0, 17},
    {41, "从左到右光栅阶梯展开", Family::PatternedWipe, ParamRule::Constant, 16, 0.0, 21},
    {42, "从右到左光栅阶梯展开", Family::PatternedWipe, ParamRule::Constant, 16, 0.0, 21},
    {43, "从上到下光栅阶梯展开", Family::PatternedWipe, ParamRule::Constant, 16, 0.0, 21},
    {44, "从下到上光栅阶梯展开", Family::PatternedWipe, ParamRule::Constant, 16, 0.0, 21},
    {45, "顺时针旋转由小变大", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 20},
    {46, "逆时针旋转由小变大", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 20},
    {47, "顺时针旋转由大变小", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 20},
    {48, "逆时针旋转由大变小", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 20},
    {49, "百叶窗式从左到右展开", Family::PatternedWipe, ParamRule::Constant, 14, 0.0, 18},
    {50, "百叶窗式从上到下展开", Family::PatternedWipe, ParamRule::Constant, 14, 0.0, 18},
    {51, "对角线左上到右下展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {52, "对角线左下到右上展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {53, "对角线右上到左下展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {54, "对角线右下到左上展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {55, "从中间向四周展开(菱)", Family::ShapedReveal, ParamRule::None, 0, 0.0, 16},
    {56, "从四周向中间展开(菱)", Family::ShapedReveal, ParamRule::None, 0, 0.0, 16},
    {57, "风车", Family::ClockSweep, ParamRule::Angle, 0, 5.45, 18},
    {58, "从中间向四周展开(X)", Family::ShapedReveal, ParamRule::WidthOver32, 0, 0.0, 17},
    {59, "从四周向中间展开(X)", Family::ShapedReveal, ParamRule::WidthOver32, 0, 0.0, 17},
    {60, "绕左边向外翻转进来", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 18},
    {61, "绕右边向外翻转进来", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 18},
    {62, "绕上边向外翻转进来", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 18},
    {63, "绕下边向外翻转进来", Family::ZoomRotateFlipFade, ParamRule::None, 0, 0.0, 18},
    {64, "对角线互动扫描进来", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {65, "对角线互动扫描出去", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {66, "从四周向中间缩小", Family::GrowShrink, ParamRule::WidthOver17, 0, 0.0, 18},
    {67, "从左右两边向中间缩小", Family::GrowShrink, ParamRule::WidthOver16, 0, 0.0, 18},
    {68, "从上下两边向中间缩小", Family::GrowShrink, ParamRule::HeightOver16, 0, 0.0, 18},
    {69, "从左向右滑出", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {70, "从右向左滑出", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {71, "从上向下滑出", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {72, "从下向上滑出", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {73, "箭头从左到右展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {74, "箭头从右到左展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {75, "箭头从上到下展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {76, "箭头从下到上展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {77, "下方向两边扫射展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {78, "上方向两边扫射展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {79, "左方向两边扫射展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {80, "右方向两边扫射展开", Family::PatternedWipe, ParamRule::None, 0, 0.0, 20},
    {81, "向左上角逐渐缩小", Family::GrowShrink, ParamRule::None, 0, 0.0, 16},
    {82, "向左下角逐渐缩小", Family::GrowShrink, ParamRule::None, 0, 0.0, 16},
    {83, "向右上角逐渐缩小", Family::GrowShrink, ParamRule::None, 0, 0.0, 16},
    {84, "向右下角逐渐缩小", Family::GrowShrink, ParamRule::None, 0, 0.0, 16},
    {85, "从左向右滑入", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {86, "从右向左滑入", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {87, "从上向下滑入", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {88, "从下向上滑入", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 17},
    {89, "从上移到中间由小变大", Family::GrowShrink, ParamRule::None, 0, 0.0, 17},
    {90, "从下移到中间由小变大", Family::GrowShrink, ParamRule::None, 0, 0.0, 17},
    {91, "从左移到中间由小变大", Family::GrowShrink, ParamRule::None, 0, 0.0, 17},
    {92, "从右移到中间由小变大", Family::GrowShrink, ParamRule::None, 0, 0.0, 17},
    {95, "左右开门", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 15},
    {96, "上下开门", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 15},
    {97, "左右关门", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 15},
    {98, "上下关门", Family::SlideDragDoor, ParamRule::None, 0, 0.0, 15},};

// Groups of the chooser list, each in display order.
const std::vector<std::vector<int>> CHOOSER_GROUPS = {
    {31, 0, 1},
    {34, 35, 32, 36, 33, 57},
    {18, 25, 55, 58, 19, 20},
    {2, 26, 56, 59, 3, 4},
    {6, 8, 10, 12},
    {21, 24, 22, 23},
    {41, 42, 43, 44},
    {49, 50},
    {73, 74, 75, 76},
    {51, 52, 53, 54},
    {64, 65},
    {77, 78, 79, 80},
    {5, 7, 9, 11},
    {17, 13, 14, 15, 16},
    {89, 90, 91, 92},
    {81, 82, 83, 84},
    {66, 67, 68},
    {27, 28, 29, 30},
    {85, 86, 87, 88},
    {69, 70, 71, 72},
    {45, 46, 47, 48},
    {37, 38, 39, 40},
    {60, 61, 62, 63},
    {95, 96, 97, 98},
};

// Index by code for the lookups; codes without an entry hold nullptr.
const std::array<const CatalogueEntry*, 99>& entries_by_code() {
    static const auto table = [] {
        std::array<const CatalogueEntry*, 99> byCode{};
        for (const CatalogueEntry& entry : CATALOGUE) byCode[static_cast<std::size_t>(entry.code)] = &entry;
        return byCode;
    }();
    return table;
}

}  // namespace

const std::vector<CatalogueEntry>& animation_catalogue() { return CATALOGUE; }

const CatalogueEntry* catalogue_entry(int code) {
    if (code < 0 || code > 98) return nullptr;
    return entries_by_code()[static_cast<std::size_t>(code)];
}

std::string animation_name_of(int code) {
    const CatalogueEntry* entry = catalogue_entry(code);
    return entry ? entry->name : NO_ANIMATION_NAME;
}

int animation_code_of(std::string_view name) {
    for (const CatalogueEntry& entry : CATALOGUE) {
        if (name == entry.name) return entry.code;
    }
    return 99;
}

ExtraParams extra_params_of(const CatalogueEntry& entry, int W, int H) {
    ExtraParams params;
    switch (entry.rule) {
        case ParamRule::None: break;
        case ParamRule::WidthOver16: params.step = W / 16; break;
        case ParamRule::HeightOver16: params.step = H / 16; break;
        case ParamRule::WidthOver17: params.step = W / 17; break;
        case ParamRule::WidthOver32: params.step = W / 32; break;
        case ParamRule::Constant: params.step = entry.constant; break;
        case ParamRule::ZoomSteps:
            params.step = entry.constant;
            params.second = static_cast<int>(W * 0.02);
            break;
        case ParamRule::Angle: params.angle = entry.angle; break;
    }
    return params;
}

const std::vector<ChooserRow>& animation_chooser_rows() {
    static const std::vector<ChooserRow> rows = [] {
        std::vector<ChooserRow> built;
        built.push_back({NO_ANIMATION_NAME, 99});
        for (const std::vector<int>& group : CHOOSER_GROUPS) {
            built.push_back({CHOOSER_SEPARATOR, std::nullopt});
            for (int code : group) built.push_back({catalogue_entry(code)->name, code});
        }
        return built;
    }();
    return rows;
}

}  // namespace corvane
