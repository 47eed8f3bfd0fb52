/*
 * Turns a caption text into a small premultiplied frame plus its position on the video canvas.
 * caption_render rejects an empty text, then calls caption_measure, which first checks that the
 * font file opens and then asks the image library for the font's metrics on a one-pixel-high
 * scratch canvas. caption_layout turns those metrics into box size, text anchor and placement, and
 * the text is then drawn into a canvas of the box's size. A caption whose box colour equals its
 * text colour is drawn outlined on transparency; any other sits on a solid box.
 */
#include "image/caption.h"

#include <cmath>

#include "support/files.h"

namespace corvane {
namespace {

// Margins and edge widening are scaled by width/400 and height/400, so a margin of 0.05 becomes 20
// reference pixels, or 48 pixels on a 960-pixel-high video.
constexpr int REFERENCE_FRAME = 400;   // the margins are fractions of a 400-pixel frame
constexpr int SCRATCH_WIDTH = 960;     // measuring canvas, wide enough for one line
constexpr int SOLID_PADDING = 6;       // pixels around the text of a solid box, each side
constexpr const char* PINK_BOX = "#ff619d";

// Positions in the answer of MagickQueryFontMetrics.
constexpr int METRIC_ASCENT = 2;
constexpr int METRIC_DESCENT = 3;
constexpr int METRIC_ORIGIN_X = 11;  // horizontal origin after the text

// Outline strokes around outlined text, offsets from the gravity point.
constexpr double OUTLINE_OFFSETS[4][2] = {{0, 1}, {1, 0}, {2, 1}, {1, 2}};

// Positions 0 to 3 put the box flush against the left or right side of the video, 5 to 8 keep a
// scaled margin from that side, and 4 (or any invalid value) is centred.
bool is_edge_position(int position) { return position >= 0 && position <= 3; }

// Only the exact text "#ffffff" gets a black outline; every other text colour gets a white one.
const char* outline_color_for(const std::string& textColor) {
    return textColor == "#ffffff" ? "#000000" : "#ffffff";
}

DrawingWandPtr text_drawing(const std::string& fontPath, int fontSize) {
    DrawingWandPtr drawing(NewDrawingWand());
    DrawSetTextEncoding(drawing.get(), "UTF-8");
    DrawSetFont(drawing.get(), fontPath.c_str());
    DrawSetFontSize(drawing.get(), fontSize);
    return drawing;
}

// Returns false when annotation fails, so calls can be chained with && and stop at the first
// failure while the wand keeps the reason.
bool draw_text(MagickWand* wand, DrawingWand* drawing, const std::string& color, double x, double y,
               const std::string& text) {
    PixelWandPtr fill = pixel_wand_of(color);
    DrawSetFillColor(drawing, fill.get());
    return MagickAnnotateImage(wand, drawing, x, y, 0, text.c_str()) != MagickFalse;
}

}  // namespace

Result<TextMetrics> caption_measure(const std::string& text, const std::string& fontPath, int fontSize) {
    // The image library falls back on a font of its own for a file it cannot
    // read, so a missing font would change the caption's look silently.
    if (Result<UniqueFd> font = open_regular_file(fontPath); !font)
        return Error{font.error().kind, "cannot read the caption font: " + font.message(), font.error().sysErrno};
    auto scratch = wand_new_canvas(SCRATCH_WIDTH, 1, "none");
    if (!scratch) return scratch.error();
    DrawingWandPtr drawing = text_drawing(fontPath, fontSize);
    MagickMemory<double> metrics(MagickQueryFontMetrics(scratch->get(), drawing.get(), text.c_str()));
    // An unreadable font file still yields metrics (all zero), with an error beside them.
    if (!metrics || MagickGetExceptionType(scratch->get()) >= ErrorException) {
        std::string reason = wand_error_text(scratch->get());
        return Error{ErrorKind::Failed, "cannot measure the caption with font '" + fontPath + "'" + (reason.empty() ? "" : ": ") + reason};
    }
    const double* values = metrics.get();
    // The advance is the pen's horizontal origin after the text; the height spans ascent and
    // descent together.
    return TextMetrics{values[METRIC_ORIGIN_X], values[METRIC_ASCENT] - values[METRIC_DESCENT]};
}

CaptionLayout caption_layout(int width, int height, const TextMetrics& metrics, const CaptionStyle& style) {
    CaptionLayout layout;
    layout.outlined = style.boxColor == style.textColor;
    // With advance 100.4 and height 30.5: width int(101.4) = 101, height int(32.5) = 32, plus one
    // because the height is fractional, giving 33; a solid box then adds 13 each way (104... → 114
    // x 46), an outlined one adds 3 (104 x 36).
    layout.boxWidth = static_cast<int>(metrics.advance + 1);
    layout.boxHeight = static_cast<int>(metrics.height + 2);
    if (metrics.height != std::trunc(metrics.height)) layout.boxHeight += 1;
    int frame = layout.outlined ? 3 : 1 + 2 * SOLID_PADDING;
    layout.boxWidth += frame;
    layout.boxHeight += frame;
    const double inset = layout.outlined ? 0 : SOLID_PADDING;

    auto margin = [&](int index) { return static_cast<int>(style.margins[index] * REFERENCE_FRAME); };
    const int bottom = margin(0), top = margin(1), right = margin(2), left = margin(3), middle = margin(4);
    const double sx = static_cast<double>(width) / REFERENCE_FRAME;
    const double sy = static_cast<double>(height) / REFERENCE_FRAME;

    int position = (style.position >= 0 && style.position <= 8) ? style.position : 4;
    // A solid box flush with a side grows by six reference pixels scaled to the width, e.g. at
    // 1920 wide 114 + 28.8 truncates to 142.
    if (is_edge_position(position) && !layout.outlined)
        layout.boxWidth = static_cast<int>(layout.boxWidth + SOLID_PADDING * sx);

    const double top_y = sy * top;
    const double bottom_y = (height - layout.boxHeight) - sy * bottom;
    switch (position) {
        // Left-edge boxes use East gravity and right-edge boxes West, so the text sits against the
        // box side facing the video's middle and the added width lies toward the frame edge.
        case 0: layout.x = 0, layout.y = top_y, layout.gravity = EastGravity; break;
        case 1: layout.x = 0, layout.y = bottom_y, layout.gravity = EastGravity; break;
        case 2: layout.x = width - layout.boxWidth, layout.y = top_y, layout.gravity = WestGravity; break;
        case 3: layout.x = width - layout.boxWidth, layout.y = bottom_y, layout.gravity = WestGravity; break;
        case 5: layout.x = sx * left, layout.y = top_y; break;
        case 6: layout.x = sx * left, layout.y = bottom_y; break;
        case 7: layout.x = (width - layout.boxWidth) - sx * right, layout.y = top_y; break;
        case 8: layout.x = (width - layout.boxWidth) - sx * right, layout.y = bottom_y; break;
        default:
            // Integer halves: a 115-pixel box on a 1920-wide video starts at 960 - 57 = 903.
            layout.x = width / 2 - layout.boxWidth / 2;
            layout.y = (height - layout.boxHeight) - sy * middle;
            break;
    }
    // Offsets are measured from the gravity point: solid edge boxes keep the text seven pixels
    // (padding plus one) from their gravity side; every other case uses one pixel.
    layout.textX = is_edge_position(position) ? inset + 1 : 1;
    layout.textY = 1;
    return layout;
}

Result<CaptionOverlay> caption_render(int width, int height, const std::string& text, const CaptionStyle& style) {
    if (text.empty()) return Error{ErrorKind::Usage, "empty caption"};
    auto metrics = caption_measure(text, style.fontPath, style.fontSize);
    if (!metrics) return metrics.error();
    CaptionLayout layout = caption_layout(width, height, *metrics, style);

    // An outlined caption starts from a transparent canvas; a solid one starts filled with the box
    // colour.
    auto box = wand_new_canvas(layout.boxWidth, layout.boxHeight, layout.outlined ? "none" : style.boxColor);
    if (!box) return box.error();
    MagickWand* wand = box->get();
    DrawingWandPtr drawing = text_drawing(style.fontPath, style.fontSize);
    DrawSetGravity(drawing.get(), layout.gravity);
    bool drawn = true;
    // For outlined captions the text sits at (1, 1), so the four strokes fall one pixel left,
    // right, above and below it; drawing the text last lets it cover their middle.
    if (layout.outlined) {
        const char* outline = outline_color_for(style.textColor);
        for (const auto& offset : OUTLINE_OFFSETS)
            drawn = drawn && draw_text(wand, drawing.get(), outline, offset[0], offset[1], text);
    }
    drawn = drawn && draw_text(wand, drawing.get(), style.textColor, layout.textX, layout.textY, text);
    // Only a box colour written exactly as PINK_BOX is sharpened after drawing.
    if (drawn && style.boxColor == PINK_BOX) drawn = MagickSharpenImage(wand, 10, 10) != MagickFalse;
    if (!drawn) return Error{ErrorKind::Failed, wand_error_text(wand)};
    auto frame = frame_from_wand(wand);
    if (!frame) return frame.error();
    return CaptionOverlay{std::move(frame).value(), layout.x, layout.y, layout.outlined ? 1 : 0};
}

}  // namespace corvane
