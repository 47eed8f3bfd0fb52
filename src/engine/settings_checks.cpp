/*
 * Validates the text typed into the custom-size and caption-margin dialogs. Each check returns
 * either the parsed value or a FieldWarning for the first box that fails. It also turns stored
 * margins back into box texts. The margin boxes list the margins in reverse of their storage
 * order, and margin_index_of_box maps one to the other in both directions.
 */
#include "engine/settings_checks.h"

#include <cstdio>
#include <cstdlib>

#include "model/preferences.h"
#include "support/language.h"
#include "support/text.h"

namespace corvane {

namespace {

// atoi reads leading digits and yields 0 when there are none. For example, "ab" becomes 0 and then
// fails the lower bound.
int digits_value(std::string_view digits) {
    return std::atoi(std::string(digits).c_str());
}

// The captionMargins index behind each box: the boxes list the margins in reverse.
constexpr int margin_index_of_box(int box) { return MARGIN_BOX_COUNT - 1 - box; }

// The three warning texts of one box, in the order the checks reach them.
struct MarginWarnings {
    const char* empty;
    const char* not_a_number;
    const char* out_of_range;
};

// In box order. The left box's second text has a space after its line breaks.
constexpr std::array<MarginWarnings, MARGIN_BOX_COUNT> MARGIN_WARNINGS = {{
    {N_("请输入【加文字】 位置：【中间下方】的【下边距】"),
     N_("输入的【加文字】 位置：【中间下方】的【下边距】有误！\n\n请输入一个数值, 支持小数。"),
     N_("输入的【加文字】 位置：【中间下方】的下边距有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。")},
    {N_("请输入【左边距】"), N_("输入的【左边距】有误！\n\n 请输入一个数值, 支持小数。"),
     N_("输入的【左边距】有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。")},
    {N_("请输入【右边距】"), N_("输入的【右边距】有误！\n\n请输入一个数值, 支持小数。"),
     N_("输入的【右边距】有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。")},
    {N_("请输入【上边距】"), N_("输入的【上边距】有误！\n\n请输入一个数值, 支持小数。"),
     N_("输入的【上边距】有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。")},
    {N_("请输入【下边距】"), N_("输入的【下边距】有误！\n\n请输入一个数值, 支持小数。"),
     N_("输入的【下边距】有误！\n\n请输入一个 0.01 ～ 49.99 范围内的值, 支持小数。")},
}};

// Exclusive bounds of a margin, in percent of the video's width or height.
constexpr double MARGIN_PERCENT_MIN = 0.0;
// Both bounds are exclusive; the comparison that uses them is in check_caption_margins.
constexpr double MARGIN_PERCENT_MAX = 50.0;

}  // namespace

std::variant<VideoSize, FieldWarning> check_custom_video_size(std::string_view width,
                                                              std::string_view height) {
    // Longer input is cut, not rejected: "12345" is read as 1234.
    width = width.substr(0, CUSTOM_SIZE_MAX_DIGITS);
    height = height.substr(0, CUSTOM_SIZE_MAX_DIGITS);
    if (width.empty()) return FieldWarning{CUSTOM_WIDTH_FIELD, translated("请输入视频的宽度")};
    if (height.empty()) return FieldWarning{CUSTOM_HEIGHT_FIELD, translated("请输入视频的高度")};
    const VideoSize size{digits_value(width), digits_value(height)};
    // Evenness is tested before the bounds, so "255" gets the evenness warning rather than the
    // range warning.
    if (size.width % 2 != 0) return FieldWarning{CUSTOM_WIDTH_FIELD, translated("视频的宽度必须是偶数(能被2整除)")};
    if (size.height % 2 != 0) return FieldWarning{CUSTOM_HEIGHT_FIELD, translated("视频的高度必须是偶数(能被2整除)")};
    if (size.width < CUSTOM_WIDTH_MIN || size.width > CUSTOM_WIDTH_MAX)
        return FieldWarning{CUSTOM_WIDTH_FIELD, translated("视频的宽度必须在 256 - 3840 之间")};
    if (size.height < CUSTOM_HEIGHT_MIN || size.height > CUSTOM_HEIGHT_MAX)
        return FieldWarning{CUSTOM_HEIGHT_FIELD, translated("视频的高度必须在 256 - 2160 之间")};
    return size;
}

MarginTexts caption_margin_texts(const CaptionMargins& margins) {
    MarginTexts texts;
    for (int box = 0; box < MARGIN_BOX_COUNT; ++box) {
        char text[32];
        // Each stored fraction is shown as a percentage: 0.05 becomes "5.00". Box 0 shows
        // margins[4].
        std::snprintf(text, sizeof text, "%0.2f", margins[margin_index_of_box(box)] * 100.0);
        texts[box] = text;
    }
    return texts;
}

std::variant<CaptionMargins, FieldWarning> check_caption_margins(const MarginTexts& boxes) {
    std::array<std::string_view, MARGIN_BOX_COUNT> trimmed;
    // Every box is checked for emptiness and being a number before any range test. So a non-number
    // in the last box wins over an out-of-range first box.
    for (int box = 0; box < MARGIN_BOX_COUNT; ++box) {
        trimmed[box] = trim(boxes[box]);
        if (trimmed[box].empty()) return FieldWarning{box, translated(MARGIN_WARNINGS[box].empty)};
        if (!is_number(trimmed[box])) return FieldWarning{box, translated(MARGIN_WARNINGS[box].not_a_number)};
    }
    CaptionMargins margins{};
    for (int box = 0; box < MARGIN_BOX_COUNT; ++box) {
        const double percent = std::atof(std::string(trimmed[box]).c_str());
        // The test is written as a negation so that a value failing both comparisons, such as NaN,
        // is also rejected.
        if (!(percent > MARGIN_PERCENT_MIN && percent < MARGIN_PERCENT_MAX))
            return FieldWarning{box, translated(MARGIN_WARNINGS[box].out_of_range)};
        // For example, "5" becomes 5 / 100 + 0.000001 = 0.050001, stored as a float.
        margins[margin_index_of_box(box)] = static_cast<float>(percent / 100.0 + 0.000001);
    }
    return margins;
}

}  // namespace corvane
