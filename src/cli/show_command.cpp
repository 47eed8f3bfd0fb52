// corvane-render show: what a project file holds, readably.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"

namespace corvane::cli {
namespace {

const char* on_off(bool value) { return value ? "on" : "off"; }

template <typename Labels>
std::string label_of(const Labels& labels, int index) {
    // An index outside the table, as a project file may hold, prints "?" instead of reading past
    // the end.
    if (index < 0 || index >= static_cast<int>(labels.size())) return "?";
    return std::string(labels[static_cast<std::size_t>(index)]);
}

std::string font_label(const FontTable& fonts, int index) {
    // The same guard for the font table's entries.
    if (index < 0 || index >= static_cast<int>(fonts.entries.size())) return "?";
    return fonts.entries[static_cast<std::size_t>(index)].displayName;
}

void print_pictures(const Album& album) {
    std::printf("pictures: %d\n", static_cast<int>(album.pictures.size()));
    int number = 0;
    for (const ImageItem& item : album.pictures) {
        const CaptionInfo& caption = item.caption;
        // Pictures are numbered from 1, right-aligned in four columns.
        std::printf("%4d. %s\n", ++number, item.path.c_str());
        std::printf("      name: %s\n", item.fileName.c_str());
        // Both the stored code and its chooser text are printed, so a code that names no animation
        // still shows.
        std::printf("      animation: %d %s\n", item.animationIndex, animation_choice_text(item.animationIndex).c_str());
        std::printf("      caption: %s, \"%s\"\n",
                    label_of(CAPTION_POSITION_LABELS, caption.position).c_str(),
                    caption.text.c_str());
    }
}

void print_settings(const Album& album, const FontTable& fonts) {
    const ProjectSettings& s = album.settings;
    std::printf("settings:\n");
    // Index 0 means no size was chosen, and the width and height are not shown.
    if (s.videoSizeIndex == 0)
        std::printf("  video size: none chosen\n");
    else
        std::printf("  video size: %dx%d\n", s.videoWidth, s.videoHeight);
    // The pause list's label, or the free text that shows a pause fitted to the music.
    const bool listed = !s.fitPauseToMusic && s.pauseIndex >= 0 &&
                        s.pauseIndex < static_cast<int>(PAUSE_TIMES.size());
    const std::string pause = listed ? std::string(PAUSE_TIMES[static_cast<std::size_t>(s.pauseIndex)].label)
                                     : pause_text_of(s.pauseSeconds);
    std::printf("  pause: %s (%d frames), pan and zoom through it: %s\n", pause.c_str(), s.pauseFrames,
                on_off(s.imageMotion));
    const CaptionColorScheme& scheme = caption_color_scheme(s.captionColorScheme);
    std::printf("  captions: %s, font %s, size %d, colours %s\n", on_off(s.captionsOn),
                font_label(fonts, s.captionFont).c_str(), caption_font_size(s.captionFontSize),
                std::string(scheme.label).c_str());
    std::printf("  logo: %s, \"%s\", %s\n", on_off(s.logoOn), s.logoPath.c_str(),
                label_of(LOGO_POSITION_LABELS, s.logoPosition).c_str());
    std::printf("  music: %s, pause fitted to the music: %s, pictures repeated over the music: %s\n",
                on_off(s.musicOn), on_off(s.fitPauseToMusic), on_off(s.loopPicturesToMusic));
    // Paths, durations and sample rates are parallel lists read at the same index; durations are
    // in milliseconds and are divided by 1000 for format_duration.
    for (std::size_t i = 0; i < album.music.size(); ++i) {
        std::printf("    %s  %s  %dHz\n", album.music.paths[i].c_str(),
                    format_duration(album.music.musicDurations[i] / 1000.0f).c_str(), album.music.musicSampleRates[i]);
    }
    // A blurred fill is named as such instead of the colour it flattens onto.
    std::printf("preferences:\n  fill: %s\n  loop animation: %d %s\n  music cut at the end fades out: %s\n",
                s.blurredFill ? "blurred picture" : s.fillColor.c_str(), s.loopAnimationIndex,
                animation_choice_text(s.loopAnimationIndex).c_str(), on_off(s.musicFadeOut));
}

}  // namespace

// The first positional word is the project. Pictures are printed before settings; an open failure
// prints nothing to stdout.
int run_show(const ParsedArgs& args) {
    Result<std::unique_ptr<Session>> session = start_session();
    if (!session) return fail(EXIT_FAILED, one_line(session.message()));
    Session& opened = **session;
    if (Status read = open_album(opened, args.positional.front()); !read)
        return fail(EXIT_FAILED, one_line(read.message()));
    print_pictures(opened.album);
    print_settings(opened.album, opened.fonts);
    return EXIT_OK;
}

}  // namespace corvane::cli
