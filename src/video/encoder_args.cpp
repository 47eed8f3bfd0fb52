#include "video/encoder_args.h"

#include <algorithm>
#include <cstdio>

#include "model/album.h"

namespace corvane {
namespace {

constexpr int LOGO_MARGIN = 0;  // the logo sits flush in its corner
constexpr double MUSIC_FADE_SECONDS = 2.0;
constexpr double MUSIC_FADE_SHARE = 0.25;  // of a video too short for the whole fade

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

// "[1:a][2:a]concat=n=2:v=0:a=1[music]" for the music inputs after the frames
// (input 0), the joined sound going on through `then` when it is given.
std::string concat_filter(std::size_t count, const std::string& then) {
    std::string filter;
    for (std::size_t i = 1; i <= count; ++i) filter += "[" + std::to_string(i) + ":a]";
    filter += "concat=n=" + std::to_string(count) + ":v=0:a=1";
    if (!then.empty()) filter += "," + then;
    return filter + "[music]";
}

// "afade=t=out:st=START:d=SECONDS", or empty without a fade.
std::string fade_filter(const EncoderArgs& args) {
    if (args.fadeOutSeconds <= 0) return "";
    char filter[80];
    std::snprintf(filter, sizeof filter, "afade=t=out:st=%.3f:d=%.3f", args.fadeOutStart, args.fadeOutSeconds);
    return filter;
}

void add_music(std::vector<std::string>& argv, const EncoderArgs& args) {
    if (args.musicNames.empty()) return;
    const std::string fade = fade_filter(args);
    if (args.musicRatesDiffer) {
        for (const std::string& name : args.musicNames)
            argv.insert(argv.end(), {"-f", "mp3", "-protocol_whitelist", "file", "-i", name});
        argv.insert(argv.end(), {"-filter_complex", concat_filter(args.musicNames.size(), fade), "-map", "0:v", "-map",
                                 "[music]"});
    } else {
        argv.insert(argv.end(), {"-f", "mp3", "-protocol_whitelist", "concat,file", "-i", concat_input(args.musicNames)});
        if (!fade.empty()) argv.insert(argv.end(), {"-af", fade});
    }
    argv.insert(argv.end(), {"-ac", "2", "-ar", std::to_string(args.sampleRate), "-ab", "128k"});
}

}  // namespace

MusicFade music_fade_out(float musicSeconds, float videoSeconds) {
    if (videoSeconds <= 0 || musicSeconds <= videoSeconds) return {};
    const double seconds = std::min(MUSIC_FADE_SECONDS, videoSeconds * MUSIC_FADE_SHARE);
    return {videoSeconds - seconds, seconds};
}

std::string logo_filter(const std::string& logoName, int logoLocation) {
    const char* position = "";
    switch (logo_corner(logoLocation)) {
        case LOGO_TOP_LEFT: position = "%d:%d"; break;
        case LOGO_BOTTOM_LEFT: position = "%d:main_h-overlay_h-%d"; break;
        case LOGO_TOP_RIGHT: position = "main_w-overlay_w-%d:%d"; break;
        case LOGO_BOTTOM_RIGHT: position = "main_w-overlay_w-%d:main_h-overlay_h-%d"; break;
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
    // Raw pictures of the video's size: neither side encodes or decodes a frame.
    argv.insert(argv.end(), {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", size_argument(args.width, args.height),
                             "-r", std::to_string(FRAME_RATE), "-i",
                             args.input == FrameInput::NamedPipe ? encoder_file_name(args.pipePath) : "pipe:0"});
    add_music(argv, args);
    argv.insert(argv.end(), {"-s", size_argument(args.width, args.height), "-t", args.durationText});
    if (!args.logoName.empty()) argv.insert(argv.end(), {"-vf", logo_filter(args.logoName, args.logoLocation)});
    argv.insert(argv.end(), {"-pix_fmt", "yuv420p", "-v", "error", "-f", "mp4", encoder_file_name(args.outputPath)});
    return argv;
}

}  // namespace corvane
