/*
 * Reads the user's preferences from the preference store at start-up and writes back the ones that
 * change, converting the stored unsigned numbers to the settings' types. Folders fall back to the
 * desktop or to subfolders of the data folder, and some missing choices are written back as 0.
 * Out-of-range stored values give built-in defaults. Each write function tries every value and
 * reports only the first failure.
 */
#include "model/preferences.h"

#include <utility>

#include "model/tables.h"
#include "platform/dirs.h"
#include "platform/preference_store.h"
#include "support/files.h"

namespace corvane {
namespace {

constexpr std::uint32_t MARGIN_SCALE = 10000;    // margins are stored in ten-thousandths
constexpr double MARGIN_ROUND_TRIP = 0.000001;  // keeps store-and-read exact: 600 -> 0.060001

// An empty stored string counts as missing, so the caller's default applies instead of an empty
// folder or text.
std::optional<std::string> stored_text(const std::string& file, const char* name) {
    auto text = preference_read_string(file, name);
    if (text && text->empty()) return std::nullopt;
    return text;
}

// A stored folder is used only while it still exists on disk; the fallback is returned without
// being checked.
std::string stored_folder_or(const std::string& file, const char* name, const std::string& fallback) {
    auto folder = stored_text(file, name);
    return (folder && folder_exists(*folder)) ? *folder : fallback;
}

// The stored folder when it exists, else `fallback`, which is created.
std::string stored_folder_or_created(const std::string& file, const char* name, const std::string& fallback) {
    std::string folder = stored_folder_or(file, name, fallback);
    // The folder is only where a file dialog starts: without it the dialog starts elsewhere.
    if (folder == fallback) (void)make_folders(fallback);
    return folder;
}

// The stored number, or 0 written back when it is missing.
std::uint32_t stored_choice(const std::string& file, const char* name) {
    if (auto value = preference_read_number(file, name)) return *value;
    // The write-back only spares the next start the default: 0 is used either way.
    (void)preference_write_number(file, name, 0);
    return 0;
}

}  // namespace

PreferenceSources user_preference_sources() { return {preferences_file(), user_data_dir(), desktop_dir()}; }

float margin_from_stored(std::uint32_t stored, float builtin) {
    // Stored 600 gives 0.06 + 0.000001 = 0.060001. Stored 0 gives 0.000001, which is inside the
    // range and so is kept rather than replaced by builtin. 5000 or more gives at least 0.500001
    // and yields builtin.
    double fraction = static_cast<double>(stored) / MARGIN_SCALE + MARGIN_ROUND_TRIP;
    return (fraction > 0.0 && fraction < 0.5) ? static_cast<float>(fraction) : builtin;
}

std::uint32_t margin_to_stored(float fraction) {
    float scaled = fraction * MARGIN_SCALE;
    // The negated comparison also sends NaN, zero and negative fractions to 0.
    if (!(scaled > 0.0f)) return 0;
    // Large values saturate at the largest uint32. Otherwise the fraction is truncated: 0.060001
    // times 10000 is about 600.01, stored as 600, which margin_from_stored turns back into
    // 0.060001.
    return scaled < 4294967295.0f ? static_cast<std::uint32_t>(scaled) : 0xffffffffu;
}

int loop_animation_from_stored(std::uint32_t stored) {
    // Values up to ANIM_NONE pass through unchanged; any larger one becomes
    // INVALID_LOOP_ANIMATION_REPLACEMENT.
    return stored <= static_cast<std::uint32_t>(ANIM_NONE) ? static_cast<int>(stored)
                                                            : INVALID_LOOP_ANIMATION_REPLACEMENT;
}

std::string fill_color_from_stored(std::uint32_t stored) {
    // Only entries 0 and 1 of FILL_COLORS are read, so the blurred choice 2 gives the white text;
    // read_preferences sets the blur flag separately.
    return std::string(FILL_COLORS[stored == 1 ? 1 : 0].colorText);
}

DefaultNameMode default_name_mode_from_stored(std::uint32_t stored) {
    // The cast relies on DefaultNameMode's values 1 and 2 matching the stored numbers.
    return stored == 1 || stored == 2 ? static_cast<DefaultNameMode>(stored) : DefaultNameMode::Empty;
}

Preferences read_preferences(const PreferenceSources& sources, ProjectSettings& settings) {
    const std::string& file = sources.file;
    Preferences preferences;
    DialogFolders& folders = preferences.folders;

    // The image folder falls back to the desktop without being created. The music folder is always
    // rebuilt from the data folder, whatever was stored for it.
    folders.imageDir = stored_folder_or(file, PREF_IMAGE_DIR, sources.desktopDir);
    folders.musicDir = sources.dataDir + "/" + MUSIC_FOLDER_NAME;
    folders.projectDir =
        stored_folder_or_created(file, PREF_PROJECT_DIR, sources.dataDir + "/" + PROJECT_FOLDER_NAME);
    folders.videoDir = stored_folder_or_created(file, PREF_VIDEO_DIR, sources.dataDir + "/" + VIDEO_FOLDER_NAME);
    // Logo and import folders are taken as stored, without checking that they exist.
    folders.logoDir = stored_text(file, PREF_LOGO_DIR).value_or(sources.desktopDir);
    folders.importDir = stored_text(file, PREF_IMPORT_DIR).value_or(sources.desktopDir);

    // The fill choice is read once and drives both the colour text and the blurred flag, so 2
    // means white text with blurring on.
    const std::uint32_t fill = stored_choice(file, PREF_FILL_COLOR);
    settings.fillColor = fill_color_from_stored(fill);
    settings.blurredFill = fill == FILL_CHOICE_BLURRED;
    // A missing fade-out value means on, and unlike stored_choice nothing is written back.
    settings.musicFadeOut = preference_read_number(file, PREF_MUSIC_FADE_OUT).value_or(1) != 0;
    settings.defaultNameMode = default_name_mode_from_stored(stored_choice(file, PREF_DEFAULT_NAME));

    // A stored margin replaces the current one, and a missing margin leaves the current value;
    // builtin is used only when the stored value is out of range.
    for (int index : {4, 3, 2, 1, 0}) {
        const float builtin = DEFAULT_CAPTION_MARGINS[static_cast<std::size_t>(index)];
        if (auto stored = preference_read_number(file, PREF_CAPTION_MARGINS[static_cast<std::size_t>(index)])) {
            settings.captionMargins[static_cast<std::size_t>(index)] = margin_from_stored(*stored, builtin);
        }
    }
    // Without a stored value the settings keep their current loop animation index.
    if (auto stored = preference_read_number(file, PREF_LOOP_ANIMATION)) {
        settings.loopAnimationIndex = loop_animation_from_stored(*stored);
    }
    // Missing, this is written back as 0, so the close button does not hide the window by default.
    preferences.closeButtonHides = static_cast<int>(stored_choice(file, PREF_CLOSE_BUTTON));
    preferences.serviceBaseUrl = stored_text(file, PREF_SERVICE_BASE_URL).value_or("");
    preferences.sid = stored_text(file, PREF_SID).value_or("");
    preferences.uiLanguage = stored_text(file, PREF_UI_LANGUAGE).value_or("");
    return preferences;
}

Status write_folder_preferences(const std::string& file, const DialogFolders& folders) {
    // Each pair binds a reference to the folder string, so the strings are not copied for the
    // loop.
    const std::pair<const char*, const std::string&> values[] = {
        {PREF_IMAGE_DIR, folders.imageDir}, {PREF_MUSIC_DIR, folders.musicDir}, {PREF_PROJECT_DIR, folders.projectDir},
        {PREF_VIDEO_DIR, folders.videoDir}, {PREF_LOGO_DIR, folders.logoDir},   {PREF_IMPORT_DIR, folders.importDir}};
    Status first;
    // first starts as success and takes the first failing Status; later writes still run, and
    // their failures are dropped.
    for (const auto& [name, folder] : values) {
        if (Status written = preference_write_string(file, name, folder); !written && first) first = written;
    }
    return first;
}

Status write_ui_language(const std::string& file, std::string_view language) {
    return preference_write_string(file, PREF_UI_LANGUAGE, language);
}

Status write_caption_margins(const std::string& file, const std::array<float, 5>& margins) {
    Status first;
    for (std::size_t i = 0; i < margins.size(); ++i) {
        // Each margin goes through margin_to_stored, so fractions are truncated to ten-thousandths
        // and NaN or negatives are stored as 0.
        Status written = preference_write_number(file, PREF_CAPTION_MARGINS[i], margin_to_stored(margins[i]));
        if (!written && first) first = written;
    }
    return first;
}

}  // namespace corvane
