/*
 * Measures how long MP3 data plays by walking its MPEG frame headers, decoding no audio.
 * mp3_frame_info turns a 32-bit header into version, layer, sample rate, byte length and duration;
 * mp3_audio_start skips a leading ID3v2 tag; mp3_measure_bytes scans from there, jumping frame to
 * frame and stepping one byte where no header is found, and sums the durations.
 */
#include "music/mp3.h"

#include <array>

#include "support/files.h"

namespace corvane {
namespace {

using BitrateRow = std::array<int, 15>;  // kbps by index 0..14; 0 = free format

constexpr BitrateRow MPEG1_BITRATES[3] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // layer III
};
// The low-sampling-frequency table, shared by MPEG-2 and MPEG-2.5.
constexpr BitrateRow LSF_BITRATES[3] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // layer II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // layer III
};
constexpr int MPEG1_SAMPLE_RATES[3] = {44100, 48000, 32000};

constexpr std::size_t ID3V2_HEADER_SIZE = 10;
constexpr std::size_t ID3V2_FOOTER_SIZE = 10;
constexpr unsigned ID3V2_FOOTER_FLAG = 0x10;
constexpr std::size_t ID3V1_TAG_SIZE = 128;

// Bits `high` down to `low`, both inclusive, moved to the bottom: bits(h, 11, 10) is 0 to 3.
unsigned bits(std::uint32_t value, int high, int low) {
    return (value >> low) & ((1u << (high - low + 1)) - 1);
}

std::uint32_t read_big_endian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

}  // namespace

std::optional<Mp3FrameInfo> mp3_frame_info(std::uint32_t header) {
    unsigned layerBits = bits(header, 18, 17);
    unsigned bitrateIndex = bits(header, 15, 12);
    unsigned rateIndex = bits(header, 11, 10);
    // Below 0xFFE00000 the eleven sync bits are not all set. The refused layer, bitrate and rate
    // indices also keep the tables below from being read at a reserved slot.
    if (header < 0xFFE00000u || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;

    Mp3FrameInfo info;
    if (bits(header, 20, 20) == 0)
        info.version = MpegVersion::Mpeg25;  // the reserved value 01 is taken as MPEG-2.5 too
    else
        info.version = bits(header, 19, 19) ? MpegVersion::Mpeg1 : MpegVersion::Mpeg2;
    info.lsf = info.version != MpegVersion::Mpeg1;
    info.layer = 4 - static_cast<int>(layerBits);

    int rateDivisor = info.version == MpegVersion::Mpeg1 ? 1 : info.version == MpegVersion::Mpeg2 ? 2 : 4;
    info.sampleRate = MPEG1_SAMPLE_RATES[rateIndex] / rateDivisor;
    int kbps = (info.lsf ? LSF_BITRATES : MPEG1_BITRATES)[info.layer - 1][bitrateIndex];
    info.bitrate = kbps * 1000;
    info.padding = static_cast<int>(bits(header, 9, 9));
    info.channels = bits(header, 7, 6) == 3 ? 1 : 2;

    // Lengths use integer division before padding is added: MPEG-1 layer III at 128 kbps and 44100
    // Hz is 144000 * 128 / 44100 = 417 bytes, 418 padded, lasting 1152 samples, about 26.12 ms.
    // Low-sampling-frequency layer III doubles the divisor for its 576 samples.
    switch (info.layer) {
        case 1:
            info.samples = 384;
            info.length = (12000 * kbps / info.sampleRate + info.padding) * 4;
            break;
        case 2:
            info.samples = 1152;
            info.length = 144000 * kbps / info.sampleRate + info.padding;
            break;
        default:
            info.samples = info.lsf ? 576 : 1152;
            info.length = 144000 * kbps / (info.lsf ? info.sampleRate * 2 : info.sampleRate) + info.padding;
            break;
    }
    info.duration = static_cast<float>(info.samples * 1000.0 / info.sampleRate);
    return info;
}

std::size_t mp3_audio_start(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < ID3V2_HEADER_SIZE || bytes.substr(0, 3) != "ID3" || p[3] == 0xFF || p[4] == 0xFF)
        return 0;
    std::size_t size = 0;
    // The size is four seven-bit bytes, high first; a byte with its top bit set means no valid
    // tag. Bytes 00 00 02 01 give 257, plus the 10-byte header 267.
    for (int i = 6; i < 10; ++i) {
        if (p[i] >= 0x80) return 0;
        size = (size << 7) | p[i];
    }
    size += ID3V2_HEADER_SIZE;
    if (p[5] & ID3V2_FOOTER_FLAG) size += ID3V2_FOOTER_SIZE;
    return size;
}

float mp3_measure_bytes(std::string_view bytes, int* sampleRate) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto header_at = [&](std::size_t pos) -> std::optional<Mp3FrameInfo> {
        // After a jump `pos` may lie past the end, so it is tested before the subtraction, which
        // would otherwise wrap.
        if (pos > bytes.size() || bytes.size() - pos < 4) return std::nullopt;
        return mp3_frame_info(read_big_endian(data + pos));
    };
    float total = 0.f;
    int lastRate = 0;
    long long frames = 0;
    long long chained = 0;  // frames followed by another frame or by the end
    for (std::size_t pos = mp3_audio_start(bytes); pos + ID3V1_TAG_SIZE < bytes.size();) {
        std::optional<Mp3FrameInfo> frame = header_at(pos);
        if (!frame) {
            ++pos;
            continue;
        }
        total += frame->duration;
        lastRate = frame->sampleRate;
        ++frames;
        pos += static_cast<std::size_t>(frame->length);
        // A frame is chained when its jump lands in the last 128 bytes or on another valid header.
        // With 10 frames and 4 chained, 8 < 10 and the data measures 0.
        if (pos + ID3V1_TAG_SIZE >= bytes.size() || header_at(pos)) ++chained;
    }
    // In an MP3 file the frames follow one another. Frame-like bytes in
    // other content (a wave file's samples) lead nowhere: such a file is not
    // measured as music of some made-up length.
    if (frames == 0 || chained * 2 < frames) return 0.f;
    if (sampleRate) *sampleRate = lastRate;
    return total;
}

float mp3_measure(const std::string& path, int* sampleRate) {
    Result<std::string> bytes = read_file(path, MAX_MUSIC_FILE_BYTES);
    return bytes ? mp3_measure_bytes(*bytes, sampleRate) : 0.f;
}

}  // namespace corvane
