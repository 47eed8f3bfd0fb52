#pragma once
// A picture's caption drawn once into a small image of its own, with its
// place on the video canvas; the animations lay it over every frame.
#include <array>
#include <string>

#include "image/frame.h"
#include "image/wand.h"
#include "model/album.h"
#include "support/result.h"

namespace corvane {

// A rendered caption, owned by the frame stream for the duration of one picture.
struct CaptionOverlay {
    Frame frame;          // the caption box, premultiplied: opaque for a solid box
    double x = 0;         // top-left corner on the video canvas, pixels
    double y = 0;
    int outlined = 0;     // 1: outlined text on transparency; 0: text on a solid box
};

struct CaptionStyle {
    std::string boxColor;   // "#rrggbb"
    std::string textColor;  // "#rrggbb"; equal to boxColor: outlined text without a box
    std::string fontPath;   // font file
    int fontSize = 36;      // points, as the font-size list shows it
    int position = 4;       // caption position 0..8; others count as 4 (centred, bottom)
    // Distances from the picture edge as fractions of a 400-pixel frame:
    // bottom, top, right, left, bottom of the centred position.
    std::array<float, 5> margins = DEFAULT_CAPTION_MARGINS;
};

// What the font says about a text, in pixels.
struct TextMetrics {
    double advance = 0;  // horizontal origin after the text
    double height = 0;   // ascent minus descent
};

// Size and place of a caption box, before anything is drawn.
struct CaptionLayout {
    int boxWidth = 0;
    int boxHeight = 0;
    double x = 0;
    double y = 0;
    GravityType gravity = CenterGravity;  // where the text sits inside the box
    double textX = 1;                     // text offset from the gravity point
    double textY = 1;
    bool outlined = false;
};

// The font's measurements of a UTF-8 text.
Result<TextMetrics> caption_measure(const std::string& text, const std::string& fontPath, int fontSize);

// The box size and placement on a width x height video for measured text.
CaptionLayout caption_layout(int width, int height, const TextMetrics& metrics, const CaptionStyle& style);

// Draws the UTF-8 `text` as a caption for a width x height video.
Result<CaptionOverlay> caption_render(int width, int height, const std::string& text, const CaptionStyle& style);

}  // namespace corvane
