// corvane-render info, mp3 and animations: what the program makes of single
// files, and its catalogue of animations.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"

namespace corvane::cli {
namespace {

// Words for the info line; any PictureType value other than these six reads as one that cannot be
// read.
const char* sniff_meaning(PictureType type) {
    switch (type) {
        case PictureType::Jpeg: return "JPEG";
        case PictureType::Png: return "PNG";
        case PictureType::Gif: return "GIF";
        case PictureType::Bmp: return "BMP";
        case PictureType::Animation: return "GIF animation, not usable";
        case PictureType::Unknown: return "not a picture";
        default: return "cannot be read";
    }
}

}  // namespace

int run_info(const ParsedArgs& args) {
    int status = EXIT_OK;
    for (const std::string& path : args.positional) {
        const PictureType type = recognise_picture_file(path);
        // Every file gets its line, usable or not.
        std::printf("%s: %d %s\n", path.c_str(), static_cast<int>(type), sniff_meaning(type));
        if (!is_usable_picture(type)) {
            // An unusable file makes the command fail, but the remaining files are still checked.
            status = EXIT_FAILED;
            continue;
        }
        Result<std::string> info = picture_information(path);
        if (info) {
            std::printf("  %s\n", one_line(*info).c_str());
        } else {
            std::printf("  %s\n", one_line(info.message()).c_str());
            status = EXIT_FAILED;
        }
    }
    return status;
}

int run_mp3(const ParsedArgs& args) {
    int status = EXIT_OK;
    for (const std::string& path : args.positional) {
        if (std::optional<MusicLength> length = measure_music_file(path)) {
            // milliseconds / 1000.0f passes seconds as a float, so 90500 ms reaches
            // format_duration_ms as 90.5.
            std::printf("%s: %s, %dHz\n", path.c_str(), format_duration_ms(length->milliseconds / 1000.0f).c_str(),
                        length->sampleRate);
        } else {
            std::printf("%s: no MPEG audio frames\n", path.c_str());
            status = EXIT_FAILED;
        }
    }
    return status;
}

int run_animations(const ParsedArgs&) {
    for (const ChooserRow& row : animation_chooser_rows()) {
        // Rows with no code are left out, so each printed line is CODE, a tab, and the translated
        // name.
        if (row.code) std::printf("%d\t%s\n", *row.code, translated(row.text).c_str());
    }
    return EXIT_OK;
}

}  // namespace corvane::cli
