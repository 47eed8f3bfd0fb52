#pragma once
// The user's preferences: read once at start-up with their defaults, the
// menu choices and dialog settings written when they change, the dialog
// folders written at exit.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/album.h"
#include "support/result.h"

namespace corvane {

// Value names in the preferences file.
inline constexpr const char* PREF_IMAGE_DIR = "file_dlg_choose_image";
inline constexpr const char* PREF_MUSIC_DIR = "file_dlg_choose_mp3";
inline constexpr const char* PREF_PROJECT_DIR = "file_dlg_choose_save_project";
inline constexpr const char* PREF_VIDEO_DIR = "file_dlg_choose_save_video";
inline constexpr const char* PREF_LOGO_DIR = "file_dlg_choose_logo";
inline constexpr const char* PREF_IMPORT_DIR = "file_dlg_choose_import_file";
inline constexpr const char* PREF_FILL_COLOR = "video_bg_fill_color";
// 1 (the default): music cut at the video's end fades out; 0: it is cut.
inline constexpr const char* PREF_MUSIC_FADE_OUT = "bgsound_fade_out";
inline constexpr const char* PREF_DEFAULT_NAME = "mp4_default_file_name";
inline constexpr const char* PREF_CLOSE_BUTTON = "click_close_button_status";
inline constexpr const char* PREF_LOOP_ANIMATION = "image_loop_play_animation";
// The base address of the maker's web services; empty (the default): no calls.
inline constexpr const char* PREF_SERVICE_BASE_URL = "service_base_url";
// The identifier the services are told about.
inline constexpr const char* PREF_SID = "sid";
// The language of the texts: "" follows the locale, "zh_CN" or "en" (support/language.h).
inline constexpr const char* PREF_UI_LANGUAGE = "ui_language";
// Indexed like ProjectSettings::captionMargins.
inline constexpr std::array<const char*, 5> PREF_CAPTION_MARGINS = {
    "watermark_margin_bottom", "watermark_margin_top", "watermark_margin_right",
    "watermark_margin_left", "watermark_margin_center_bottom"};

inline constexpr int INVALID_LOOP_ANIMATION_REPLACEMENT = 33;

// The start folders of the file dialogs.
struct DialogFolders {
    std::string imageDir;
    std::string musicDir;  // always the data folder's "mp3" at start-up
    std::string projectDir;
    std::string videoDir;
    std::string logoDir;
    std::string importDir;
};

struct Preferences {
    DialogFolders folders;
    int closeButtonHides = 0;  // 1: the close button hides the window in the tray
    std::string serviceBaseUrl;  // empty: the program calls none of the maker's services
    std::string sid;
    std::string uiLanguage;  // applies from the next start
};

// Where the preferences live and the folders their defaults come from.
struct PreferenceSources {
    std::string file;        // the preferences file
    std::string dataDir;     // the user data folder
    std::string desktopDir;  // may be empty
};

// The sources of this user: preferences_file(), user_data_dir(), desktop_dir().
PreferenceSources user_preference_sources();

// Reads every preference in start-up order into `settings` and the returned
// record, writing 0 back for a missing fill colour, default name mode and
// close-button choice, and creating the chosen project and video folders.
// Never fails: what cannot be read keeps its default.
Preferences read_preferences(const PreferenceSources& sources, ProjectSettings& settings);

// Writes the six dialog folders (at exit). Every value is tried; the first
// failure is returned.
Status write_folder_preferences(const std::string& file, const DialogFolders& folders);

// Writes all five caption margins (the margin dialog's OK), as above.
Status write_caption_margins(const std::string& file, const std::array<float, 5>& margins);

// Writes the language chosen for the next start.
Status write_ui_language(const std::string& file, std::string_view language);

// A stored margin v as the fraction v / 10000 + 0.000001, or `builtin` when
// that is not strictly between 0 and 0.5.
float margin_from_stored(std::uint32_t stored, float builtin);
// A fraction as it is stored: times 10000, the fraction dropped.
std::uint32_t margin_to_stored(float fraction);

// A stored loop animation: 0 to 99 is taken, anything else gives 33.
int loop_animation_from_stored(std::uint32_t stored);

// The stored fill choice beside white (0) and black (1): a blurred copy of the picture.
inline constexpr std::uint32_t FILL_CHOICE_BLURRED = 2;

// The fill-colour text of a stored choice: 1 black, anything else white.
std::string fill_color_from_stored(std::uint32_t stored);

// A stored name mode: 1 and 2 are taken, anything else means empty.
DefaultNameMode default_name_mode_from_stored(std::uint32_t stored);

}  // namespace corvane
