/*
 * Maps the animation codes 0..98 to catalogue rows that hold a display name, the generator drawing
 * the code and the rule for its extra parameters. The rows live in one function-local static
 * vector, built on the first call. A second static array, indexed by code, points into that
 * vector, so code lookups take constant time and codes without a row read nullptr. Name lookups
 * instead scan the rows in order. extra_params_of turns a row's rule into concrete step, second
 * and angle values for a given width and height.
 */
#include "animations/catalogue.h"

#include <array>

#include "animations/families.h"
#include "support/language.h"

namespace corvane {

namespace {

// The catalogue, built on first use: its rows refer to the families' animations.
const std::vector<CatalogueEntry>& catalogue() {
    // Rows are listed in increasing code order, and codes 93 and 94 have no row. Rows that omit
    // the constant or the angle keep 0 for it, so Angle rows pass 0 as the constant before their
    // angle. entries_by_code keeps raw pointers into this vector, which is why it is const and
    // never resized after construction. The static is initialised once, even under concurrent
    // first calls.
    static const std::vector<CatalogueEntry> entries = {
        {0, N_("逐渐缩小"), &zoom_rotate_flip::ZOOM_OUT, ParamRule::ZoomSteps, 20},
        {1, N_("逐渐放大"), &zoom_rotate_flip::ZOOM_IN, ParamRule::ZoomSteps, 20},
        {2, N_("从四周向中间展开(方)"), &edge_wipe::EDGES_TO_CENTRE, ParamRule::WidthOver16},
        {3, N_("从左右两侧向中间展开"), &edge_wipe::SIDES_TO_MIDDLE, ParamRule::WidthOver16},
        {4, N_("从上下两侧向中间展开"), &edge_wipe::TOP_AND_BOTTOM_TO_MIDDLE, ParamRule::HeightOver16},
        {5, N_("从左上角由小变大"), &grow_shrink::FROM_TOP_LEFT, ParamRule::WidthOver16},
        {6, N_("从左上角展开"), &edge_wipe::FROM_TOP_LEFT, ParamRule::WidthOver16},
        {7, N_("从左下角由小变大"), &grow_shrink::FROM_BOTTOM_LEFT, ParamRule::WidthOver16},
        {8, N_("从左下角展开"), &edge_wipe::FROM_BOTTOM_LEFT, ParamRule::WidthOver16},
        {9, N_("从右上角由小变大"), &grow_shrink::FROM_TOP_RIGHT, ParamRule::WidthOver16},
        {10, N_("从右上角展开"), &edge_wipe::FROM_TOP_RIGHT, ParamRule::WidthOver16},
        {11, N_("从右下角由小变大"), &grow_shrink::FROM_BOTTOM_RIGHT, ParamRule::WidthOver16},
        {12, N_("从右下角展开"), &edge_wipe::FROM_BOTTOM_RIGHT, ParamRule::WidthOver16},
        {13, N_("从左侧中间由小变大"), &grow_shrink::FROM_LEFT, ParamRule::WidthOver16},
        {14, N_("从上侧中间由小变大"), &grow_shrink::FROM_TOP, ParamRule::HeightOver16},
        {15, N_("从右侧中间由小变大"), &grow_shrink::FROM_RIGHT, ParamRule::WidthOver16},
        {16, N_("从下侧中间由小变大"), &grow_shrink::FROM_BOTTOM, ParamRule::HeightOver16},
        {17, N_("从中间由小变大"), &grow_shrink::FROM_CENTRE, ParamRule::WidthOver17},
        {18, N_("从中间向四周展开(方)"), &edge_wipe::CENTRE_TO_EDGES, ParamRule::WidthOver16},
        {19, N_("从中间向左右展开"), &edge_wipe::MIDDLE_TO_SIDES, ParamRule::WidthOver16},
        {20, N_("从中间向上下展开"), &edge_wipe::MIDDLE_TO_TOP_AND_BOTTOM, ParamRule::HeightOver16},
        {21, N_("从左向右展开"), &edge_wipe::FROM_LEFT, ParamRule::WidthOver16},
        {22, N_("从上向下展开"), &edge_wipe::FROM_TOP, ParamRule::HeightOver16},
        {23, N_("从下向上展开"), &edge_wipe::FROM_BOTTOM, ParamRule::HeightOver16},
        {24, N_("从右向左展开"), &edge_wipe::FROM_RIGHT, ParamRule::WidthOver16},
        {25, N_("从中间向四周展开(圆)"), &shaped_reveal::CIRCLE_OPENING, ParamRule::WidthOver16},
        {26, N_("从四周向中间展开(圆)"), &shaped_reveal::CIRCLE_CLOSING, ParamRule::WidthOver16},
        {27, N_("从左向右拖出"), &slide_door::DRAG_FROM_LEFT, ParamRule::WidthOver16},
        {28, N_("从右向左拖出"), &slide_door::DRAG_FROM_RIGHT, ParamRule::WidthOver16},
        {29, N_("从上向下拖出"), &slide_door::DRAG_FROM_TOP, ParamRule::HeightOver16},
        {30, N_("从下向上拖出"), &slide_door::DRAG_FROM_BOTTOM, ParamRule::HeightOver16},
        {31, N_("淡入淡出"), &zoom_rotate_flip::CROSS_FADE, ParamRule::Constant, 6},
        {32, N_("12点顺时针方向展开"), &clock_sweep::CLOCKWISE_FROM_12, ParamRule::Angle, 0, 19.8},
        {33, N_("顺逆时针方向同时展开"), &clock_sweep::BOTH_WAYS_FROM_12, ParamRule::Angle, 0, 11.0},
        {34, N_("9点顺时针方向展开"), &clock_sweep::CLOCKWISE_FROM_9, ParamRule::Angle, 0, 19.8},
        {35, N_("9点逆时针方向展开"), &clock_sweep::ANTICLOCKWISE_FROM_9, ParamRule::Angle, 0, 19.8},
        {36, N_("12点逆时针方向展开"), &clock_sweep::ANTICLOCKWISE_FROM_12, ParamRule::Angle, 0, 19.8},
        {37, N_("从四角向中间展开"), &shaped_reveal::CORNERS_TO_CENTRE, ParamRule::WidthOver32},
        {38, N_("从中间向四角展开"), &shaped_reveal::CENTRE_TO_CORNERS, ParamRule::WidthOver32},
        {39, N_("从四角向中间飞进"), &slide_door::QUARTERS_FLY_IN, ParamRule::WidthOver32},
        {40, N_("从中间向四角飞出"), &slide_door::QUARTERS_FLY_OUT, ParamRule::WidthOver32},
        {41, N_("从左到右光栅阶梯展开"), &patterned_wipe::RASTER_FROM_LEFT, ParamRule::Constant, 16},
        {42, N_("从右到左光栅阶梯展开"), &patterned_wipe::RASTER_FROM_RIGHT, ParamRule::Constant, 16},
        {43, N_("从上到下光栅阶梯展开"), &patterned_wipe::RASTER_FROM_TOP, ParamRule::Constant, 16},
        {44, N_("从下到上光栅阶梯展开"), &patterned_wipe::RASTER_FROM_BOTTOM, ParamRule::Constant, 16},
        {45, N_("顺时针旋转由小变大"), &zoom_rotate_flip::SPIN_IN_CLOCKWISE, ParamRule::None},
        {46, N_("逆时针旋转由小变大"), &zoom_rotate_flip::SPIN_IN_ANTICLOCKWISE, ParamRule::None},
        {47, N_("顺时针旋转由大变小"), &zoom_rotate_flip::SPIN_OUT_CLOCKWISE, ParamRule::None},
        {48, N_("逆时针旋转由大变小"), &zoom_rotate_flip::SPIN_OUT_ANTICLOCKWISE, ParamRule::None},
        {49, N_("百叶窗式从左到右展开"), &patterned_wipe::BLINDS_FROM_LEFT, ParamRule::Constant, 14},
        {50, N_("百叶窗式从上到下展开"), &patterned_wipe::BLINDS_FROM_TOP, ParamRule::Constant, 14},
        {51, N_("对角线左上到右下展开"), &patterned_wipe::DIAGONAL_FROM_TOP_LEFT, ParamRule::None},
        {52, N_("对角线左下到右上展开"), &patterned_wipe::DIAGONAL_FROM_BOTTOM_LEFT, ParamRule::None},
        {53, N_("对角线右上到左下展开"), &patterned_wipe::DIAGONAL_FROM_TOP_RIGHT, ParamRule::None},
        {54, N_("对角线右下到左上展开"), &patterned_wipe::DIAGONAL_FROM_BOTTOM_RIGHT, ParamRule::None},
        {55, N_("从中间向四周展开(菱)"), &shaped_reveal::DIAMOND_OPENING, ParamRule::None},
        {56, N_("从四周向中间展开(菱)"), &shaped_reveal::DIAMOND_CLOSING, ParamRule::None},
        {57, N_("风车"), &clock_sweep::WINDMILL, ParamRule::Angle, 0, 5.45},
        {58, N_("从中间向四周展开(X)"), &shaped_reveal::X_OPENING, ParamRule::WidthOver32},
        {59, N_("从四周向中间展开(X)"), &shaped_reveal::X_CLOSING, ParamRule::WidthOver32},
        {60, N_("绕左边向外翻转进来"), &zoom_rotate_flip::FLIP_ABOUT_LEFT, ParamRule::None},
        {61, N_("绕右边向外翻转进来"), &zoom_rotate_flip::FLIP_ABOUT_RIGHT, ParamRule::None},
        {62, N_("绕上边向外翻转进来"), &zoom_rotate_flip::FLIP_ABOUT_TOP, ParamRule::None},
        {63, N_("绕下边向外翻转进来"), &zoom_rotate_flip::FLIP_ABOUT_BOTTOM, ParamRule::None},
        {64, N_("对角线互动扫描进来"), &patterned_wipe::SCAN_IN, ParamRule::None},
        {65, N_("对角线互动扫描出去"), &patterned_wipe::SCAN_OUT, ParamRule::None},
        {66, N_("从四周向中间缩小"), &grow_shrink::TO_CENTRE, ParamRule::WidthOver17},
        {67, N_("从左右两边向中间缩小"), &grow_shrink::TO_VERTICAL_MIDDLE, ParamRule::WidthOver16},
        {68, N_("从上下两边向中间缩小"), &grow_shrink::TO_HORIZONTAL_MIDDLE, ParamRule::HeightOver16},
        {69, N_("从左向右滑出"), &slide_door::SLIDE_OUT_RIGHT, ParamRule::None},
        {70, N_("从右向左滑出"), &slide_door::SLIDE_OUT_LEFT, ParamRule::None},
        {71, N_("从上向下滑出"), &slide_door::SLIDE_OUT_DOWN, ParamRule::None},
        {72, N_("从下向上滑出"), &slide_door::SLIDE_OUT_UP, ParamRule::None},
        {73, N_("箭头从左到右展开"), &patterned_wipe::ARROW_FROM_LEFT, ParamRule::None},
        {74, N_("箭头从右到左展开"), &patterned_wipe::ARROW_FROM_RIGHT, ParamRule::None},
        {75, N_("箭头从上到下展开"), &patterned_wipe::ARROW_FROM_TOP, ParamRule::None},
        {76, N_("箭头从下到上展开"), &patterned_wipe::ARROW_FROM_BOTTOM, ParamRule::None},
        {77, N_("下方向两边扫射展开"), &patterned_wipe::FAN_FROM_BOTTOM, ParamRule::None},
        {78, N_("上方向两边扫射展开"), &patterned_wipe::FAN_FROM_TOP, ParamRule::None},
        {79, N_("左方向两边扫射展开"), &patterned_wipe::FAN_FROM_LEFT, ParamRule::None},
        {80, N_("右方向两边扫射展开"), &patterned_wipe::FAN_FROM_RIGHT, ParamRule::None},
        {81, N_("向左上角逐渐缩小"), &grow_shrink::TO_TOP_LEFT, ParamRule::None},
        {82, N_("向左下角逐渐缩小"), &grow_shrink::TO_BOTTOM_LEFT, ParamRule::None},
        {83, N_("向右上角逐渐缩小"), &grow_shrink::TO_TOP_RIGHT, ParamRule::None},
        {84, N_("向右下角逐渐缩小"), &grow_shrink::TO_BOTTOM_RIGHT, ParamRule::None},
        {85, N_("从左向右滑入"), &slide_door::SLIDE_IN_FROM_LEFT, ParamRule::None},
        {86, N_("从右向左滑入"), &slide_door::SLIDE_IN_FROM_RIGHT, ParamRule::None},
        {87, N_("从上向下滑入"), &slide_door::SLIDE_IN_FROM_TOP, ParamRule::None},
        {88, N_("从下向上滑入"), &slide_door::SLIDE_IN_FROM_BOTTOM, ParamRule::None},
        {89, N_("从上移到中间由小变大"), &grow_shrink::MOVE_DOWN_AND_GROW, ParamRule::None},
        {90, N_("从下移到中间由小变大"), &grow_shrink::MOVE_UP_AND_GROW, ParamRule::None},
        {91, N_("从左移到中间由小变大"), &grow_shrink::MOVE_RIGHT_AND_GROW, ParamRule::None},
        {92, N_("从右移到中间由小变大"), &grow_shrink::MOVE_LEFT_AND_GROW, ParamRule::None},
        {95, N_("左右开门"), &slide_door::DOORS_OPEN_SIDEWAYS, ParamRule::None},
        {96, N_("上下开门"), &slide_door::DOORS_OPEN_UP_AND_DOWN, ParamRule::None},
        {97, N_("左右关门"), &slide_door::DOORS_CLOSE_SIDEWAYS, ParamRule::None},
        {98, N_("上下关门"), &slide_door::DOORS_CLOSE_UP_AND_DOWN, ParamRule::None},
    };
    return entries;
}

// Index by code for the lookups; codes without an entry hold nullptr.
const std::array<const CatalogueEntry*, LAST_ANIMATION_CODE + 1>& entries_by_code() {
    // Built once from the finished catalogue. Value-initialisation (the {} on byCode) leaves
    // nullptr in every slot that no row claims, such as 93 and 94.
    static const auto table = [] {
        std::array<const CatalogueEntry*, LAST_ANIMATION_CODE + 1> byCode{};
        // Each row's code indexes the array without a bounds check, so every code in the rows must
        // lie in 0..LAST_ANIMATION_CODE. If two rows shared a code, the later row would overwrite
        // the earlier one in this table.
        for (const CatalogueEntry& entry : catalogue()) byCode[static_cast<std::size_t>(entry.code)] = &entry;
        return byCode;
    }();
    return table;
}

}  // namespace

// Exposes the same static vector the lookups use; the first call from anywhere builds it.
const std::vector<CatalogueEntry>& animation_catalogue() { return catalogue(); }

const CatalogueEntry* catalogue_entry(int code) {
    // This range check must come before indexing. Negative codes and codes above 98, such as 99,
    // return nullptr instead of reading outside the array.
    if (!within_catalogue_codes(code)) return nullptr;
    // In-range codes without a row, 93 and 94, yield the nullptr left by value-initialisation.
    return entries_by_code()[static_cast<std::size_t>(code)];
}

// Returns a copy of the row's name, or NO_ANIMATION_NAME for any code catalogue_entry rejects.
std::string animation_name_of(int code) {
    const CatalogueEntry* entry = catalogue_entry(code);
    return entry ? entry->name : NO_ANIMATION_NAME;
}

// Linear scan over the rows in code order, with exact comparison of the string_view against each
// stored name, so the first matching row wins. An empty or unmatched name falls through to 99.
int animation_code_of(std::string_view name) {
    for (const CatalogueEntry& entry : catalogue()) {
        if (name == entry.name) return entry.code;
    }
    // 99 lies outside 0..LAST_ANIMATION_CODE, so catalogue_entry and generator_of treat it as no
    // animation.
    return 99;
}

// Only the fields that the row's rule sets are non-zero; the others keep their defaults of 0.
// Widths and heights are integers, so every division truncates.
ExtraParams extra_params_of(const CatalogueEntry& entry, int W, int H) {
    ExtraParams params;
    switch (entry.rule) {
        // No extra parameters: step, second and angle all stay 0.
        case ParamRule::None: break;
        // For example, W=1920 gives 120, and W=1000 gives 62. Any width below 16 gives a step of
        // 0.
        case ParamRule::WidthOver16: params.step = W / 16; break;
        // For example, H=1080 gives 67, truncated from 67.5.
        case ParamRule::HeightOver16: params.step = H / 16; break;
        // For example, W=1920 gives 112, truncated from about 112.9.
        case ParamRule::WidthOver17: params.step = W / 17; break;
        // For example, W=1920 gives 60, and any width below 32 gives 0.
        case ParamRule::WidthOver32: params.step = W / 32; break;
        // The row's own constant, independent of size: 6, 14 or 16 in the rows above.
        case ParamRule::Constant: params.step = entry.constant; break;
        // Fills two fields: step takes the row's constant, and second scales with the width.
        case ParamRule::ZoomSteps:
            params.step = entry.constant;
            // The cast truncates toward zero. W=1920 gives 38.4, stored as 38; W=640 gives 12.8,
            // stored as 12; any width below 50 gives 0.
            params.second = static_cast<int>(W * 0.02);
            break;
        // Only the angle is set, taken straight from the row; step and second stay 0.
        case ParamRule::Angle: params.angle = entry.angle; break;
    }
    return params;
}

}  // namespace corvane
