#pragma once
// The encoder's argument list for one attempt of a video job. Every name in
// it is one the job chose (the pipe, the copies of the music and the logo in
// the temporary folder) or an absolute path, so nothing the user typed can
// turn into an option, a protocol or a filter of the encoder.
#include <string>
#include <vector>

#include "model/tables.h"

namespace corvane {

enum class FrameInput {
    NamedPipe,      // raw yuv420p frames read from a FIFO
    StandardInput,  // raw yuv420p frames read from standard input
};

struct EncoderArgs {
    FrameInput input = FrameInput::NamedPipe;
    std::string pipePath;                 // NamedPipe: the FIFO
    std::vector<std::string> musicNames;  // joined in this order; empty: no music track
    // The files differ in sample rate: each is decoded by itself and the
    // sounds are joined, since the encoder cannot follow every change of
    // format inside one joined stream. Otherwise the bytes are joined.
    bool musicRatesDiffer = false;
    int sampleRate = 44100;
    // The music fades out over the last `fadeOutSeconds` before `fadeOutStart`
    // + `fadeOutSeconds` (seconds of the video); no fade when not positive.
    double fadeOutStart = 0;
    double fadeOutSeconds = 0;
    int width = 0;
    int height = 0;
    std::string durationText;  // "HH:MM:SS.mmm"
    std::string logoName;      // the logo copy in the encoder's working folder; empty: no logo
    int logoLocation = LOGO_TOP_RIGHT;  // ProjectSettings::logoPosition
    std::string outputPath;
};

struct MusicFade {
    double start = 0;    // seconds into the video
    double seconds = 0;  // 0: none
};

// The fade of music `musicSeconds` long under a video `videoSeconds` long:
// its last two seconds, or its last quarter when the video is shorter than
// eight, when the video cuts the music; none when the music ends by itself.
MusicFade music_fade_out(float musicSeconds, float videoSeconds);

// "movie='NAME' [watermark]; [in][watermark] overlay=X:Y [out]" with the
// position of the location's logo_corner and no margin.
std::string logo_filter(const std::string& logoName, int logoLocation);

// The arguments after the program name, in the encoder's order: frame input,
// music, size, length, logo, pixel format, log level, output. Every input and
// the output have a forced format, and the music may only be read from local
// files, so no file's content can make the encoder read anything else.
std::vector<std::string> encoder_arguments(const EncoderArgs& args);

// A path the encoder takes as a plain file whatever its first characters.
std::string encoder_file_name(const std::string& path);

}  // namespace corvane
