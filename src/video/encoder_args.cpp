#include "video/encoder_args.h"

#include <cstdio>

#include "model/album.h"

namespace corvane {
namespace {

constexpr int LOGO_MARGIN = 0;  // the logo sits flush in its corner

std::string size_argument(int width, int height) {
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", width, height);
    return text;
}

std::string concat_input(const std::vector<std::string>& names) {
    std::string input = "concat:";
    for (std::size_t i = 0; i < names.size(); ++i) input += (i ? "|" : "") + names[i];
    return input;
}

}  // namespace

std::string logo_filter(const std::string& logoName, int logoLocation) {
    const char* position;
    switch (logoLocation) {
        case LOGO_TOP_LEFT: position = "%d:%d"; break;
        case LOGO_TOP_RIGHT: position = "main_w-overlay_w-%d:%d"; break;
        case LOGO_BOTTOM_RIGHT: position = "main_w-overlay_w-%d:main_h-overlay_h-%d"; break;
        default: position = "%d:main_h-overlay_h-%d"; break;
    }
    char overlay[64];
    std::snprintf(overlay, sizeof overlay, position, LOGO_MARGIN, LOGO_MARGIN);
    return "movie='" + logoName + "' [watermark]; [in][watermark] overlay=" + overlay + " [out]";
}

std::string encoder_file_name(const std::string& path) {
    // An absolute path is always a file to the encoder; anything else could
    // read as "protocol:..." or as an option.
    return !path.empty() && path.front() == '/' ? path : "file:" + path;
}

std::vector<std::string> encoder_arguments(const EncoderArgs& args) {
    std::vector<std::string> argv = {"-y"};
    if (args.input == FrameInput::NamedPipe) {
        argv.insert(argv.end(), {"-f", "image2pipe", "-r", std::to_string(FRAME_RATE), "-vcodec", "mjpeg", "-i",
                                 encoder_file_name(args.pipePath)});
    } else {
        argv.insert(argv.end(),
                    {"-f", "mjpeg", "-r", std::to_string(FRAME_RATE), "-vcodec", "mjpeg", "-i", "pipe:0"});
    }
    if (!args.musicNames.empty()) {
        argv.insert(argv.end(), {"-i", concat_input(args.musicNames), "-ac", "2", "-ar",
                                 std::to_string(args.sampleRate), "-ab", "128k"});
    }
    argv.insert(argv.end(), {"-s", size_argument(args.width, args.height), "-t", args.durationText});
    if (!args.logoName.empty()) argv.insert(argv.end(), {"-vf", logo_filter(args.logoName, args.logoLocation)});
    argv.insert(argv.end(), {"-pix_fmt", "yuv420p", "-v", "error", encoder_file_name(args.outputPath)});
    return argv;
}

}  // namespace corvane
