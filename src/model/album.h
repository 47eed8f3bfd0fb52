#pragma once
// The album in memory: its pictures in video order, the album-wide settings
// and the parallel music lists. All text is UTF-8.
#include <array>
#include <string>
#include <vector>

#include "support/language.h"

namespace corvane {

inline constexpr int FRAME_RATE = 25;     // frames per second of every video and preview
inline constexpr int MAX_PICTURES = 1000;  // largest number of pictures in an album

// Animation codes that mean "no animation" besides any code outside the catalogue.
inline constexpr int ANIM_NONE = 99;
inline constexpr const char* NO_ANIMATION_NAME = N_("无动画");  // shown for every such code

// Field widths of the project file, in bytes including the terminating zero.
inline constexpr int PATH_WIDTH = 260;
inline constexpr int ANIMATION_NAME_WIDTH = 32;
inline constexpr int FONT_NAME_WIDTH = 16;
inline constexpr int CAPTION_TEXT_WIDTH = 196;

// The caption of one picture. Colours are 0x00BBGGRR values.
struct CaptionInfo {
    int enabled = 0;
    int position = 0;      // index into the caption-position table, 0..8
    std::string fontName;  // display name of an entry of the font table
    int backgroundColor = 0;
    int textColor = 0;
    std::string text;      // empty: no caption is drawn
};

// One picture of the album.
struct ImageItem {
    std::string path;
    int animationIndex = ANIM_NONE;
    std::string animationName;
    std::string fileName;  // display name, initially the part of `path` after the last '/'
    CaptionInfo caption;
};

// The animation the first picture takes on every pass after the first, until
// the user chooses another: "淡入淡出".
inline constexpr int DEFAULT_LOOP_ANIMATION = 31;

// The built-in caption margins, indexed like ProjectSettings::captionMargins.
inline constexpr float DEFAULT_EDGE_MARGIN = 0.06001f;
inline constexpr float DEFAULT_CENTER_BOTTOM_MARGIN = 0.15001f;
inline constexpr std::array<float, 5> DEFAULT_CAPTION_MARGINS = {
    DEFAULT_EDGE_MARGIN, DEFAULT_EDGE_MARGIN, DEFAULT_EDGE_MARGIN, DEFAULT_EDGE_MARGIN, DEFAULT_CENTER_BOTTOM_MARGIN};

// How the video save dialog proposes a file name; the values are the stored ones.
enum class DefaultNameMode { Empty = 0, CurrentTime = 1, FirstPictureName = 2 };

// The album-wide settings.
struct ProjectSettings {
    bool captionsOn = false;
    int captionFont = 0;         // index into the font table
    int captionFontSize = 8;     // index into the font-size table: "36"
    int captionColorScheme = 8;  // index into the colour-scheme table: "白色"
    bool logoOn = false;
    std::string logoPath;
    int logoPosition = 2;  // index into the logo-position table
    bool musicOn = true;
    bool fitPauseToMusic = false;      // the pause is chosen so that the video fills the music
    bool loopPicturesToMusic = false;  // the pictures repeat while the music lasts
    int videoSizeIndex = 0;  // 0: no size chosen yet
    int videoWidth = 400;
    int videoHeight = 400;
    int pauseIndex = 21;  // index into the pause table: "2.0秒"
    float pauseSeconds = 2.0f;
    int pauseFrames = 50;
    std::string fillColor = "#ffffff";
    // A blurred, darkened copy of each picture fills the frame beside it
    // instead of fillColor (which still flattens transparency).
    bool blurredFill = false;
    int loopAnimationIndex = DEFAULT_LOOP_ANIMATION;
    // Caption distances from the picture edge as fractions of a 400-pixel
    // reference: bottom, top, right, left, bottom of the middle position.
    std::array<float, 5> captionMargins = DEFAULT_CAPTION_MARGINS;
    DefaultNameMode defaultNameMode = DefaultNameMode::Empty;
    bool imageMotion = false;   // a slow pan and zoom through every picture's hold
    bool musicFadeOut = true;   // music cut at the video's end fades out first
};

// No particular sample rate is required of the video's music track.
inline constexpr int NO_SAMPLE_RATE = -1;

// The background music: three lists of equal length, in play order.
struct MusicList {
    std::vector<std::string> paths;     // full paths
    std::vector<float> musicDurations;  // milliseconds
    std::vector<int> musicSampleRates;  // Hz

    std::size_t size() const { return paths.size(); }
    void add(std::string path, float durationMs, int sampleRate) {
        paths.push_back(std::move(path));
        musicDurations.push_back(durationMs);
        musicSampleRates.push_back(sampleRate);
    }
    void remove(std::size_t index) {
        paths.erase(paths.begin() + static_cast<long>(index));
        musicDurations.erase(musicDurations.begin() + static_cast<long>(index));
        musicSampleRates.erase(musicSampleRates.begin() + static_cast<long>(index));
    }
    void clear() { *this = MusicList{}; }
};

struct Album {
    std::vector<ImageItem> pictures;  // video order, at most MAX_PICTURES
    ProjectSettings settings;
    MusicList music;
};

}  // namespace corvane
