#pragma once
// The checks of the values typed into the settings dialogs (custom video
// size, caption margins) and the texts those dialogs show. A failed check
// names the box it concerns and the warning to show; boxes are checked in a
// fixed order and the first failure wins.
#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "model/tables.h"

namespace corvane {

struct FieldWarning {
    int field = 0;  // index of the box the focus goes to
    std::string message;
    bool operator==(const FieldWarning&) const = default;
};

// ---------------------------------------------------------- custom video size

enum CustomSizeField { CUSTOM_WIDTH_FIELD, CUSTOM_HEIGHT_FIELD };
inline constexpr int CUSTOM_SIZE_MAX_DIGITS = 4;

// The size typed into the custom-size dialog's width and height boxes (each
// read as at most four characters): emptiness, evenness, then the bounds.
std::variant<VideoSize, FieldWarning> check_custom_video_size(std::string_view width,
                                                              std::string_view height);

// ------------------------------------------------------------- caption margins

// The margin dialog's boxes, in their order on screen and in the checks.
enum MarginBox { MARGIN_CENTER_BOTTOM, MARGIN_LEFT, MARGIN_RIGHT, MARGIN_TOP, MARGIN_BOTTOM };
inline constexpr int MARGIN_BOX_COUNT = 5;
using MarginTexts = std::array<std::string, MARGIN_BOX_COUNT>;
using CaptionMargins = std::array<float, 5>;  // indexed like ProjectSettings::captionMargins

// The boxes' texts for margins: each margin as a percentage with two decimals.
MarginTexts caption_margin_texts(const CaptionMargins& margins);

// The margins typed into the boxes: each box trimmed, then every box checked
// for emptiness and for being a number, then every value for 0 < v < 50.
// Each accepted value v becomes the fraction v / 100 + 0.000001.
std::variant<CaptionMargins, FieldWarning> check_caption_margins(const MarginTexts& boxes);

}  // namespace corvane
