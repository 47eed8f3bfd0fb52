// corvane-render new: a project made the way the picture list adds pictures.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "support/text.h"

namespace corvane::cli {
namespace {

// The video size: a listed size or an even size within the custom bounds.
Status apply_size(const std::string& text, Session& session) {
    // A text that does not parse and a parsed size that is not usable get the same usage error,
    // naming the bounds and the given text.
    std::optional<VideoSize> size = parse_size_text(text);
    if (!size || !is_usable_video_size(*size)) {
        return Error{ErrorKind::Usage,
                     cli_text_with("--size must be WIDTHxHEIGHT, even, %s..%s x %s..%s, not \"%s\"",
                                   {std::to_string(CUSTOM_WIDTH_MIN), std::to_string(CUSTOM_WIDTH_MAX),
                                    std::to_string(CUSTOM_HEIGHT_MIN), std::to_string(CUSTOM_HEIGHT_MAX), text})};
    }
    // Set through the session rather than written into the settings directly.
    set_video_size(session, *size);
    return Status::success();
}

// The value of a plain decimal number; none for any other text or one too large for a double.
std::optional<double> decimal_value(std::string_view text) {
    if (!is_number(text)) return std::nullopt;
    double value = 0;
    // from_chars must consume the whole text; anything left after the number, or a value out of
    // range, gives none.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The pause: one of the pause list's entries, named by its label's number.
Status apply_pause(const std::string& text, ProjectSettings& settings) {
    std::string_view given = text;
    // The suffix is optional: "2" and "2" followed by the suffix are read alike.
    if (ends_with(given, "秒")) given.remove_suffix(std::string_view("秒").size());
    // When the text is not a number, wanted is none and nothing matches, but the loop still runs
    // to build the list for the error.
    const std::optional<double> wanted = decimal_value(given);
    std::string listed;
    for (std::size_t i = 0; i < PAUSE_TIMES.size(); ++i) {
        std::string_view number = pause_label_number(PAUSE_TIMES[i]);
        // Values are compared as numbers, not as text, so two spellings that decimal_value reads
        // as the same number both match. An empty optional never equals a value, so a label
        // without a number never matches. The first matching entry wins.
        if (wanted && decimal_value(number) == wanted) {
            set_pause_index(settings, static_cast<int>(i));
            return Status::success();
        }
        // The space-separated numbers of all labels; it is only used once every entry has failed
        // to match.
        listed += (i ? " " : "") + std::string(number);
    }
    return Error{ErrorKind::Usage,
                 cli_text_with("--pause must be one of the pause list's times (%s), not \"%s\"", {listed, text})};
}

}  // namespace

int run_new(const ParsedArgs& args) {
    const std::vector<std::string>& words = args.positional;
    // The first positional word is the project path. ".dat" is appended unless the path already
    // ends with it in any case: "trip" becomes "trip.dat", "Trip.DAT" is kept.
    std::string projectPath = words.front();
    if (!ends_with_ignore_case(projectPath, ".dat")) projectPath += ".dat";
    // A project of the user's is never replaced by accident.
    std::error_code ignored;
    // The error_code form keeps exists from throwing; when existence cannot be determined it gives
    // false and the file is written.
    if (std::filesystem::exists(projectPath, ignored) && !args.has("force"))
        return fail(EXIT_FAILED, cli_text_with("%s exists; --force replaces it", {projectPath}));
    // Every word after the first is a picture, so the count is checked before any session is
    // started.
    if (static_cast<int>(words.size()) - 1 > MAX_PICTURES)
        return fail(EXIT_USAGE, cli_text_with("an album holds at most %s pictures", {std::to_string(MAX_PICTURES)}));

    Result<std::unique_ptr<Session>> started = start_session();
    if (!started) return fail(EXIT_FAILED, one_line(started.message()));
    Session& session = **started;
    Album& album = session.album;
    ProjectSettings& settings = album.settings;
    // Without --size the default "400x400" is applied, so every new project has a video size.
    if (Status size = apply_size(args.value("size", "400x400"), session); !size)
        return fail(size.error());
    if (args.has("pause")) {
        if (Status pause = apply_pause(args.value("pause"), settings); !pause)
            return fail(pause.error());
    }
    std::optional<int> fixedAnimation;
    if (args.has("animation")) {
        // The bounds passed are 0 and ANIM_NONE. When a code is given, it replaces the animation
        // add_picture chose for each picture.
        Result<int> code = parse_int(args.value("animation"), 0, ANIM_NONE, "--animation");
        if (!code) return fail(EXIT_USAGE, code.message());
        fixedAnimation = *code;
    }
    if (args.has("caption-color")) {
        Result<int> scheme = parse_int(args.value("caption-color"), 0,
                                       static_cast<int>(CAPTION_COLOR_SCHEMES.size()) - 1, "--caption-color");
        if (!scheme) return fail(EXIT_USAGE, scheme.message());
        settings.captionColorScheme = *scheme;
    }
    const std::vector<std::string>& captions = args.all("caption-text");
    // Captions go to pictures in order; fewer captions leave the later pictures without one.
    // Captions are switched on only when at least one is given.
    if (captions.size() > words.size() - 1) return fail(EXIT_USAGE, cli_text("more caption texts than pictures"));
    settings.captionsOn = !captions.empty();

    for (std::size_t i = 1; i < words.size(); ++i) {
        // Paths are stored absolute. The first refused picture ends the command, and nothing is
        // saved.
        Result<AddedPicture> added = add_picture(session, absolute_path(words[i]), false, Admission::Recognised);
        if (!added) return fail(EXIT_FAILED, one_line(added.message()));
        if (fixedAnimation) set_picture_animation(album, added->position, *fixedAnimation);
        // The caption is written to the last picture in the list, while the animation goes through
        // added->position.
        if (i - 1 < captions.size()) album.pictures.back().caption.text = captions[i - 1];
    }

    settings.loopPicturesToMusic = args.has("repeat-pictures");
    settings.fitPauseToMusic = args.has("fit-pause");
    settings.imageMotion = args.has("motion");
    for (const std::string& file : args.all("music")) {
        const std::string path = absolute_path(file);
        const std::optional<MusicLength> length = measure_music_file(path);
        // A file is refused when it cannot be measured or its name does not end in ".mp3" in any
        // case. Its length is kept in milliseconds along with its sample rate.
        if (!length || !ends_with_ignore_case(path, ".mp3")) return fail(EXIT_FAILED, cli_text_with("not a usable MP3 file: %s", {path}));
        album.music.add(path, length->milliseconds, length->sampleRate);
    }

    // The project is saved only after every step above has succeeded. Its path goes to stdout so a
    // script can capture it.
    if (Status written = project_save_to(session, projectPath); !written) return fail(EXIT_FAILED, written.message());
    std::printf("%s\n", projectPath.c_str());
    return EXIT_OK;
}

}  // namespace corvane::cli
