/*
 * Builds the size control's list and converts stored values to and from text: size texts and
 * VideoSize, pause seconds to still frames and to the free pause text, model colours to "#rrggbb".
 * The list holds the blank entry, the presets and "自定义..." last; custom sizes go just before that
 * last entry, moving it one place down each time. Colour-scheme and font-size lookups fall back to
 * the start values of ProjectSettings for indices outside their tables.
 */
#include "model/tables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace corvane {
namespace {

struct PresetSize {
    std::string_view label;
    std::string_view sizeText;
};

// Entry 0 is the blank, no-size-chosen entry, so the list's indices match this table's; each size
// text is width, "x", height.
constexpr std::array<PresetSize, 18> PRESET_SIZES = {{
    {"", ""},
    {"      ( 400 x  400)", "400x400"},
    {" 16:9 ( 480 x  270)", "480x270"},
    {"  4:3 ( 480 x  360)", "480x360"},
    {" 16:9 ( 640 x  360)", "640x360"},
    {"  4:3 ( 640 x  480)", "640x480"},
    {"      ( 640 x  640)", "640x640"},
    {"  4:3 ( 720 x  540)", "720x540"},
    {"      ( 720 x  720)", "720x720"},
    {"  3:4 ( 720 x  960)", "720x960"},
    {"  3:4 ( 750 x 1000)", "750x1000"},
    {" 16:9 ( 800 x  450)", "800x450"},
    {"  4:3 ( 800 x  600)", "800x600"},
    {"      ( 800 x  800)", "800x800"},
    {" 16:9 (1024 x  576)", "1024x576"},
    {"  4:3 (1024 x  768)", "1024x768"},
    {" 720p (1280 x  720)", "1280x720"},
    {"1080p (1920 x 1080)", "1920x1080"},
}};

// Reads an int the way "%d" does: leading white space, an optional sign,
// digits. Advances `pos` past what it read.
std::optional<int> scan_int(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    // A '+' is skipped by hand, so "+-5" would reach from_chars as "-5"; a sign after '+' is
    // refused here. On failure `pos` stays past the white space and any '+'.
    if (pos < text.size() && text[pos] == '+') {  // from_chars takes no '+'
        ++pos;
        if (pos < text.size() && text[pos] == '-') return std::nullopt;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    pos = static_cast<std::size_t>(end - text.data());
    return value;
}

}  // namespace

std::optional<VideoSize> parse_size_text(std::string_view text) {
    std::size_t pos = 0;
    std::optional<int> width = scan_int(text, pos);
    // A width with nothing after it is no size: "640" gives none, while "640x360" leaves `pos` on
    // the 'x'. Text after the height is ignored, so "640x360p" gives 640 by 360.
    if (!width || pos >= text.size()) return std::nullopt;
    ++pos;  // the separator, whatever it is
    std::optional<int> height = scan_int(text, pos);
    if (!height) return std::nullopt;
    return VideoSize{*width, *height};
}

std::string size_text_of(VideoSize size) {
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", size.width, size.height);
    return text;
}

VideoSizeList::VideoSizeList() {
    entries_.reserve(PRESET_SIZES.size() + 1);
    for (const PresetSize& preset : PRESET_SIZES)
        entries_.push_back({std::string(preset.label), std::string(preset.sizeText)});
    entries_.push_back({std::string(CUSTOM_SIZE_LABEL), ""});
}

std::optional<VideoSize> VideoSizeList::size_at(int index) const {
    // Entry 0's empty size text would not parse, so it is answered before the range test.
    if (index == 0) return UNCHOSEN_VIDEO_SIZE;
    if (index < 0 || index >= custom_index()) return std::nullopt;
    return parse_size_text(entries_[static_cast<std::size_t>(index)].sizeText);
}

std::optional<int> VideoSizeList::find(std::string_view sizeText) const {
    // The search stops before "自定义...", whose size text is also empty, so no text ever finds that
    // entry.
    auto last = entries_.begin() + custom_index();
    auto it = std::find_if(entries_.begin(), last,
                           [&](const Entry& entry) { return entry.sizeText == sizeText; });
    if (it == last) return std::nullopt;
    return static_cast<int>(it - entries_.begin());
}

int VideoSizeList::add_custom(VideoSize size) {
    std::string text = size_text_of(size);
    // A size already present keeps its index: 640 by 360 returns preset entry 4 and adds nothing.
    if (std::optional<int> existing = find(text)) return *existing;
    // The new entry takes the old index of "自定义...": with no custom sizes yet that is 18, and
    // "自定义..." moves to 19.
    int index = custom_index();
    entries_.insert(entries_.begin() + index, Entry{text, text});
    return index;
}

int pause_frames_of(double seconds) {
    // The product is taken in double precision: 0.04 s is just below 0.04 in
    // single precision and must stay below one frame.
    return static_cast<int>(static_cast<double>(static_cast<float>(seconds)) * FRAME_RATE);
}

void set_pause_seconds(ProjectSettings& settings, float seconds) {
    settings.pauseSeconds = seconds;
    settings.pauseFrames = pause_frames_of(seconds);
}

void set_pause_index(ProjectSettings& settings, int index) {
    settings.pauseIndex = index;
    // The frames are recomputed from the seconds, not copied from the table's frame column.
    set_pause_seconds(settings, PAUSE_TIMES[static_cast<std::size_t>(index)].seconds);
}

namespace {
constexpr std::string_view SECONDS_UNIT = "秒";
}  // namespace

std::string_view pause_label_number(const PauseTime& pause) {
    std::string_view number = pause.label;
    if (number.ends_with(SECONDS_UNIT)) number.remove_suffix(SECONDS_UNIT.size());
    return number;
}

std::string seconds_label(std::string_view number) {
    // TRANSLATORS: a number of seconds in the pause list, "2.0秒"
    return translated_with(N_("%s秒"), number);
}

std::string pause_text_of(float seconds) {
    char number[64];
    // Two decimals in fixed form: 1.5 becomes "1.50", then "1.50秒".
    auto [end, error] = std::to_chars(number, number + sizeof number, seconds,
                                      std::chars_format::fixed, 2);
    if (error != std::errc()) return seconds_label("0.00");
    return seconds_label(std::string_view(number, static_cast<std::size_t>(end - number)));
}

float pause_seconds_of_text(std::string_view text) {
    float seconds = 0.0f;
    // The result is ignored: when the text does not start with a decimal number, `seconds` keeps
    // its 0. Reading stops where the number ends, so "1.50秒" gives 1.5; a leading space or '+'
    // gives 0.
    std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    return seconds;
}

std::string color_text_of(int windowsColor) {
    char text[8];
    // Each byte is masked, so every part prints as two hex digits and the text fits its 8 bytes.
    // windows_color(0x0080ff) is 0xff8000 and prints as "#0080ff".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", windowsColor & 0xFF,
                  (windowsColor >> 8) & 0xFF, (windowsColor >> 16) & 0xFF);
    return text;
}

const CaptionColorScheme& caption_color_scheme(int index) {
    if (index < 0 || index >= static_cast<int>(CAPTION_COLOR_SCHEMES.size()))
        index = ProjectSettings{}.captionColorScheme;
    return CAPTION_COLOR_SCHEMES[static_cast<std::size_t>(index)];
}

int caption_font_size(int index) {
    if (index < 0 || index >= static_cast<int>(CAPTION_FONT_SIZES.size()))
        index = ProjectSettings{}.captionFontSize;
    return CAPTION_FONT_SIZES[static_cast<std::size_t>(index)];
}

}  // namespace corvane
