// Reads arbitrary bytes as a project file. Whatever is read must be a sound
// album (indices inside their tables, texts within their fields, valid
// UTF-8), and writing it and reading that text back must give the same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/project_file.h"
#include "support/encoding.h"
#include "support/text.h"

namespace {

using namespace corvane;

// Stands in for measuring a music file: the length comes from the path's size and the rate is
// always 44100, so no file is opened.
float fake_measure(const std::string& path, int* sampleRate) {
    *sampleRate = 44100;
    return static_cast<float>(path.size());
}

// Codes 0 to 98 get one name and every other code gets the other.
std::string fake_name(int code) { return code >= 0 && code <= 98 ? "动画" : "无动画"; }

Status read(std::string_view bytes, Album& album, const FontTable& fonts, VideoSizeList& sizes) {
    ProjectReadContext context{fonts, sizes, fake_measure, fake_name, nullptr};
    std::vector<ProjectWarning> warnings;
    // Resetting first means a failed or partial read starts from a new project, not from leftovers
    // of a previous input.
    reset_to_new_project(album);
    return read_project(bytes, album, context, warnings);
}

bool fits(const std::string& text, int width) {
    // The GBK size must be strictly below the width, so a text that takes exactly `width` bytes
    // fails.
    return is_valid_utf8(text) && utf8_to_gbk(text).size() < static_cast<std::size_t>(width);
}

void check_sound(const Album& album, const VideoSizeList& sizes) {
    const ProjectSettings& s = album.settings;
    if (s.captionFontSize < 0 || s.captionFontSize >= 13) __builtin_trap();
    if (s.captionColorScheme < 0 || s.captionColorScheme >= 14) __builtin_trap();
    if (s.logoPosition < 0 || s.logoPosition > 3) __builtin_trap();
    if (s.pauseIndex < 0 || s.pauseIndex >= 38) __builtin_trap();
    // The size index must be one of the fixed sizes below custom_index().
    if (s.videoSizeIndex < 0 || s.videoSizeIndex >= sizes.custom_index()) __builtin_trap();
    // Both dimensions must be even and at least 256.
    if (s.videoWidth % 2 != 0 || s.videoHeight % 2 != 0 || s.videoWidth < 256 || s.videoHeight < 256)
        __builtin_trap();
    if (!fits(s.logoPath, PATH_WIDTH)) __builtin_trap();
    for (const ImageItem& p : album.pictures) {
        if (p.caption.position < 0 || p.caption.position > 8) __builtin_trap();
        if (!fits(p.path, PATH_WIDTH) || !fits(p.fileName, PATH_WIDTH) ||
            !fits(p.caption.text, CAPTION_TEXT_WIDTH))
            __builtin_trap();
    }
    for (const std::string& path : album.music.paths)
        if (!ends_with_ignore_case(path, ".mp3") || !is_valid_utf8(path)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontTable fonts{{{"黑体", "/f/hei.ttc"}, {"宋体", "/f/song.ttc"}}};
    VideoSizeList sizes;
    Album album;
    // Input that does not read as a project is simply skipped; only what is read must be sound.
    if (!read(std::string_view(reinterpret_cast<const char*>(data), size), album, fonts, sizes).ok()) return 0;
    check_sound(album, sizes);

    Result<std::string> written = project_to_json(album);
    if (!written) return 0;  // out of memory
    Album again;
    // Text this program wrote must always read back.
    if (!read(*written, again, fonts, sizes).ok()) __builtin_trap();
    Result<std::string> rewritten = project_to_json(again);
    // The second write must match the first exactly. A second write that fails is not checked.
    if (rewritten && *rewritten != *written) __builtin_trap();
    return 0;
}
