#pragma once
// The album's constant tables: video sizes, pause times, caption positions,
// caption colour schemes, caption font sizes, logo positions, fill colours.
// Labels are the texts the controls show, in their order; indices into these
// tables are what ProjectSettings and the project file store.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/album.h"

namespace corvane {

// ---------------------------------------------------------------- video sizes

struct VideoSize {
    int width = 0;
    int height = 0;
    bool operator==(const VideoSize&) const = default;
};

// The size used while no entry is chosen (entry 0).
inline constexpr VideoSize UNCHOSEN_VIDEO_SIZE{400, 400};

// Bounds of a size entered by the user; every preset lies inside them too.
inline constexpr int CUSTOM_WIDTH_MIN = 256;
inline constexpr int CUSTOM_WIDTH_MAX = 3840;
inline constexpr int CUSTOM_HEIGHT_MIN = 256;
inline constexpr int CUSTOM_HEIGHT_MAX = 2160;

// Whether a video can have this size: both sides even and within the bounds above.
constexpr bool is_usable_video_size(VideoSize size) {
    return size.width % 2 == 0 && size.height % 2 == 0 && size.width >= CUSTOM_WIDTH_MIN &&
           size.width <= CUSTOM_WIDTH_MAX && size.height >= CUSTOM_HEIGHT_MIN && size.height <= CUSTOM_HEIGHT_MAX;
}

inline constexpr std::string_view CUSTOM_SIZE_LABEL = N_("自定义...");

// Reads a size text as a number, one separator character and a number
// (width first, as sscanf "%d%c%d" does); none when it does not have that form.
std::optional<VideoSize> parse_size_text(std::string_view text);

// The size text of a size: "%dx%d", width first.
std::string size_text_of(VideoSize size);

// The video-size list of the size control: a blank entry (no size chosen),
// the presets, the custom sizes added during the run, and "自定义..." last.
class VideoSizeList {
public:
    struct Entry {
        std::string label;     // control text
        std::string sizeText;  // "" for the blank and the "自定义..." entries
    };

    VideoSizeList();

    const std::vector<Entry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    // Index of the final "自定义..." entry.
    int custom_index() const { return count() - 1; }

    // The size an entry stands for: UNCHOSEN_VIDEO_SIZE for entry 0; none for
    // "自定义...", an index outside the list or a size text that does not parse.
    std::optional<VideoSize> size_at(int index) const;

    // Index of the entry whose size text is exactly `sizeText` ("" gives 0).
    std::optional<int> find(std::string_view sizeText) const;

    // Index of the entry for `size`: the existing one when "%dx%d" is already
    // in the list, else a new entry (label and size text "%dx%d") inserted
    // just before "自定义...".
    int add_custom(VideoSize size);

private:
    std::vector<Entry> entries_;
};

// ---------------------------------------------------------------- pause times

struct PauseTime {
    std::string_view label;
    float seconds;
    int frames;  // still frames at this pause: pause_frames_of(seconds)
};

// Some labels round the value they carry ("0.12秒" holds 0.13 s); the frame
// column is what the video uses.
inline constexpr std::array<PauseTime, 38> PAUSE_TIMES = {{
    {"0.1秒", 0.1f, 2},    {"0.12秒", 0.13f, 3}, {"0.16秒", 0.18f, 4}, {"0.2秒", 0.2f, 5},
    {"0.3秒", 0.3f, 7},    {"0.4秒", 0.4f, 10},  {"0.5秒", 0.5f, 12},  {"0.6秒", 0.6f, 15},
    {"0.7秒", 0.7f, 17},   {"0.8秒", 0.8f, 20},  {"0.9秒", 0.9f, 22},  {"1.0秒", 1.0f, 25},
    {"1.1秒", 1.1f, 27},   {"1.2秒", 1.2f, 30},  {"1.3秒", 1.3f, 32},  {"1.4秒", 1.4f, 34},
    {"1.5秒", 1.5f, 37},   {"1.6秒", 1.6f, 40},  {"1.7秒", 1.7f, 42},  {"1.8秒", 1.8f, 44},
    {"1.9秒", 1.9f, 47},   {"2.0秒", 2.0f, 50},  {"2.2秒", 2.2f, 55},  {"2.4秒", 2.4f, 60},
    {"2.6秒", 2.6f, 64},   {"2.8秒", 2.8f, 69},  {"3.0秒", 3.0f, 75},  {"3.2秒", 3.2f, 80},
    {"3.4秒", 3.4f, 85},   {"3.6秒", 3.6f, 89},  {"3.8秒", 3.8f, 94},  {"4.0秒", 4.0f, 100},
    {"4.5秒", 4.5f, 112},  {"5.0秒", 5.0f, 125}, {"5.5秒", 5.5f, 137}, {"6.0秒", 6.0f, 150},
    {"7.0秒", 7.0f, 175},  {"8.0秒", 8.0f, 200},
}};

// The number of a pause's label, without its unit: "2.0".
std::string_view pause_label_number(const PauseTime& pause);

// A number of seconds as the lists show it, in the current language ("2.0秒").
std::string seconds_label(std::string_view number);

// Still frames for a pause: the seconds rounded to single precision, times
// FRAME_RATE, truncated toward zero (0.1 s gives 2 frames, 0.04 s gives 0).
int pause_frames_of(double seconds);

// Sets the pause of every picture and the still frames that follow from it.
void set_pause_seconds(ProjectSettings& settings, float seconds);

// Makes entry `index` of PAUSE_TIMES (in range) the pause: the list's index and its seconds.
void set_pause_index(ProjectSettings& settings, int index);

// The free pause text shown when the pause is fitted to the music, in the
// current language: "%0.2f秒".
std::string pause_text_of(float seconds);

// A pause fitted to the music.
struct PauseFit {
    std::string pauseText;  // "%0.2f秒", for the free pause field
    float videoSeconds = 0;
};

// The pause a free pause text holds: its leading decimal number (0 when it
// does not start with one).
float pause_seconds_of_text(std::string_view text);

// ---------------------------------------------------------- caption positions

// Index = CaptionInfo::position.
inline constexpr std::array<std::string_view, 9> CAPTION_POSITION_LABELS = {
    N_("贴边   - 左侧上方"), N_("贴边   - 左侧下方"), N_("贴边   - 右侧上方"),
    N_("贴边   - 右侧下方"), N_("中间下方"),          N_("不贴边 - 左侧上方"),
    N_("不贴边 - 左侧下方"), N_("不贴边 - 右侧上方"), N_("不贴边 - 右侧下方"),
};
inline constexpr int NEW_CAPTION_POSITION = 4;  // "中间下方"

// ------------------------------------------------------ caption colour schemes

// A colour as the model holds it, 0x00BBGGRR, from its 0xRRGGBB form.
constexpr int windows_color(unsigned rgb) {
    return static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// "#rrggbb" (lower case) of a 0x00BBGGRR colour, the form the drawing code takes.
std::string color_text_of(int windowsColor);

struct CaptionColorScheme {
    std::string_view label;
    int boxColor;   // 0x00BBGGRR
    int textColor;  // 0x00BBGGRR
};

// A scheme whose two colours are equal is drawn as outlined text without a box.
constexpr bool is_outlined(const CaptionColorScheme& scheme) {
    return scheme.boxColor == scheme.textColor;
}

// Index = ProjectSettings::captionColorScheme.
inline constexpr std::array<CaptionColorScheme, 14> CAPTION_COLOR_SCHEMES = {{
    {N_("黑底白字"), windows_color(0x000000), windows_color(0xffffff)},
    {N_("黑底黄字"), windows_color(0x000000), windows_color(0xffff00)},
    {N_("黑底蓝字"), windows_color(0x000000), windows_color(0x0080ff)},
    {N_("黑底绿字"), windows_color(0x000000), windows_color(0x00ff00)},
    {N_("白底黑字"), windows_color(0xffffff), windows_color(0x000000)},
    {N_("白底蓝字"), windows_color(0xffffff), windows_color(0x0000ff)},
    {N_("白底绿字"), windows_color(0xffffff), windows_color(0x004000)},
    {N_("粉底白字"), windows_color(0xff619d), windows_color(0xffffff)},
    {N_("白色"), windows_color(0xffffff), windows_color(0xffffff)},
    {N_("黑色"), windows_color(0x000000), windows_color(0x000000)},
    {N_("粉色"), windows_color(0xff619d), windows_color(0xff619d)},
    {N_("蓝色"), windows_color(0x0080ff), windows_color(0x0080ff)},
    {N_("黄色"), windows_color(0xff8000), windows_color(0xff8000)},
    {N_("绿色"), windows_color(0x008000), windows_color(0x008000)},
}};

// The scheme at `index`, or the start scheme ("白色") for an index outside
// the table (a damaged project file).
const CaptionColorScheme& caption_color_scheme(int index);

// ---------------------------------------------------------- caption font sizes

// Index = ProjectSettings::captionFontSize; the label is the number.
inline constexpr std::array<int, 13> CAPTION_FONT_SIZES = {12, 14, 16, 18, 20, 24, 28,
                                                           32, 36, 42, 48, 56, 64};

// The size at `index`, or the start size (36) for an index outside the table.
int caption_font_size(int index);

// ------------------------------------------------------------- logo positions

// Index = ProjectSettings::logoPosition.
inline constexpr std::array<std::string_view, 4> LOGO_POSITION_LABELS = {
    N_("左侧上方"), N_("左侧下方"), N_("右侧上方"), N_("右侧下方")};

// The corners, in the order of the list above.
enum LogoCorner : int { LOGO_TOP_LEFT = 0, LOGO_BOTTOM_LEFT = 1, LOGO_TOP_RIGHT = 2, LOGO_BOTTOM_RIGHT = 3 };

// The corner a logo position stands for, in the preview and in the video
// alike; a value outside the list is the default corner, top right.
constexpr LogoCorner logo_corner(int location) {
    return location >= LOGO_TOP_LEFT && location <= LOGO_BOTTOM_RIGHT ? static_cast<LogoCorner>(location)
                                                                      : LOGO_TOP_RIGHT;
}

// ---------------------------------------------------------------- fill colours

struct FillColor {
    std::string_view label;
    std::string_view colorText;  // ProjectSettings::fillColor
};

// Index = the stored fill-colour preference: 0 white, 1 black.
inline constexpr std::array<FillColor, 2> FILL_COLORS = {{
    {N_("白色"), "#ffffff"},
    {N_("黑色"), "#000000"},
}};

}  // namespace corvane
