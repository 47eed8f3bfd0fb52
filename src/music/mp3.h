#pragma once
// Measuring MP3 files from their MPEG audio frame headers; nothing is decoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

// One decoded frame header.
struct Mp3FrameInfo {
    int length = 0;  // bytes, the 4-byte header included
    MpegVersion version = MpegVersion::Mpeg1;
    bool lsf = false;  // MPEG-2 and MPEG-2.5
    int layer = 0;     // 1, 2 or 3
    int sampleRate = 0;  // Hz
    int bitrate = 0;     // bits per second
    int padding = 0;
    int channels = 0;
    int samples = 0;       // per frame
    float duration = 0.f;  // milliseconds
};

// The frame a big-endian 32-bit header describes, or none when it is not a
// valid header (free-format and reserved bitrates included).
std::optional<Mp3FrameInfo> mp3_frame_info(std::uint32_t header);

// Where the frames of `bytes` may start: after a leading ID3v2 tag (and its
// footer), else 0. May lie beyond the end of a truncated file.
std::size_t mp3_audio_start(std::string_view bytes);

// Total duration in milliseconds of the frames found in `bytes`, summed in
// single precision; 0 when none is found, or when most of them are not
// followed by another frame (frame-like bytes in content that is not MP3).
// The last 128 bytes (room for an ID3v1 tag) are never taken as a frame start. `sampleRate`, when given,
// receives the sample rate of the last frame found and is left alone when
// there is none.
float mp3_measure_bytes(std::string_view bytes, int* sampleRate = nullptr);

// Largest music file measured; larger ones measure 0.
inline constexpr std::uint64_t MAX_MUSIC_FILE_BYTES = 512ull << 20;

// mp3_measure_bytes of the file at `path`; 0 when it cannot be read (not a
// regular file, or larger than MAX_MUSIC_FILE_BYTES).
float mp3_measure(const std::string& path, int* sampleRate = nullptr);

}  // namespace corvane
