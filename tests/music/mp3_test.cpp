#include "music/mp3.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace corvane {
namespace {

std::string header_bytes(std::uint32_t header) {
    return {static_cast<char>(header >> 24), static_cast<char>(header >> 16),
            static_cast<char>(header >> 8), static_cast<char>(header)};
}

// `count` frames of `header`, each padded with zeros to its length.
std::string frames(std::uint32_t header, int count) {
    int length = mp3_frame_info(header)->length;
    std::string one = header_bytes(header) + std::string(static_cast<std::size_t>(length) - 4, '\0');
    std::string all;
    for (int i = 0; i < count; ++i) all += one;
    return all;
}

float single_precision_sum(float duration, int count) {
    float total = 0.f;
    for (int i = 0; i < count; ++i) total += duration;
    return total;
}

const std::string ID3V1_ROOM(128, '\0');
constexpr std::uint32_t MPEG1_L3_128K_44100 = 0xFFFB9000;
constexpr std::uint32_t MPEG2_L3_64K_22050 = 0xFFF38000;

TEST(Mp3FrameInfo, DecodesLengthsRatesAndDurations) {
    struct Case {
        std::uint32_t header;
        int length, sampleRate, bitrate, samples, channels;
        MpegVersion version;
        float duration;
    };
    const Case cases[] = {
        {MPEG1_L3_128K_44100, 417, 44100, 128000, 1152, 2, MpegVersion::Mpeg1, 26.1224f},
        {0xFFFB9200, 418, 44100, 128000, 1152, 2, MpegVersion::Mpeg1, 26.1224f},  // padded
        {MPEG2_L3_64K_22050, 208, 22050, 64000, 576, 2, MpegVersion::Mpeg2, 26.1224f},
        {0xFFE318C0, 72, 8000, 8000, 576, 1, MpegVersion::Mpeg25, 72.f},  // 8 kbps mono
        {0xFFEB18C0, 72, 8000, 8000, 576, 1, MpegVersion::Mpeg25, 72.f},  // reserved version bits
        {0xFFFF1400, 32, 48000, 32000, 384, 2, MpegVersion::Mpeg1, 8.f},  // layer I
        {0xFFF71400, 64, 24000, 32000, 384, 2, MpegVersion::Mpeg2, 16.f},
        {0xFFFDA000, 626, 44100, 192000, 1152, 2, MpegVersion::Mpeg1, 26.1224f},  // layer II
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.header);
        std::optional<Mp3FrameInfo> info = mp3_frame_info(c.header);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->length, c.length);
        EXPECT_EQ(info->sampleRate, c.sampleRate);
        EXPECT_EQ(info->bitrate, c.bitrate);
        EXPECT_EQ(info->samples, c.samples);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->version, c.version);
        EXPECT_EQ(info->lsf, c.version != MpegVersion::Mpeg1);
        EXPECT_NEAR(info->duration, c.duration, 0.001f);
    }
}

TEST(Mp3FrameInfo, RefusesInvalidHeaders) {
    const std::uint32_t invalid[] = {
        0xFFDB9000,  // sync bits incomplete
        0xFFF99000,  // layer bits 00
        0xFFFB0000,  // free format
        0xFFFBF000,  // bitrate index 15
        0xFFFB9C00,  // sample-rate index 3
    };
    for (std::uint32_t header : invalid) EXPECT_FALSE(mp3_frame_info(header)) << std::hex << header;
}

TEST(Mp3Measure, SumsFrameDurationsInSinglePrecision) {
    int rate = -1;
    float expected = single_precision_sum(mp3_frame_info(MPEG1_L3_128K_44100)->duration, 100);
    EXPECT_EQ(mp3_measure_bytes(frames(MPEG1_L3_128K_44100, 100) + ID3V1_ROOM, &rate), expected);
    EXPECT_EQ(rate, 44100);

    // Mixed files report the rate of the last frame.
    std::string mixed = frames(MPEG1_L3_128K_44100, 2) + frames(MPEG2_L3_64K_22050, 3) + ID3V1_ROOM;
    EXPECT_NEAR(mp3_measure_bytes(mixed, &rate), 5 * 26.1224f, 0.01f);
    EXPECT_EQ(rate, 22050);
}

TEST(Mp3Measure, SkipsBytesBetweenFramesAndIgnoresFreeFormat) {
    std::string free_format = header_bytes(0xFFFB0000) + std::string(413, '\0');
    std::string bytes = std::string(7, 'x') + free_format + frames(MPEG1_L3_128K_44100, 1) + free_format +
                        frames(MPEG1_L3_128K_44100, 1) + ID3V1_ROOM;
    EXPECT_NEAR(mp3_measure_bytes(bytes), 2 * 26.1224f, 0.001f);
}

TEST(Mp3Measure, StartsAfterTheId3v2Tag) {
    // Size bytes 00 00 02 01 give 257; the tag's sync-like bytes are never looked at.
    std::string tag = std::string("ID3\x04\x00\x00\x00\x00\x02\x01", 10) + std::string(257, '\0');
    tag.replace(20, 4, header_bytes(MPEG1_L3_128K_44100));
    ASSERT_EQ(mp3_audio_start(tag), 267u);
    float one_frame = mp3_frame_info(MPEG1_L3_128K_44100)->duration;
    EXPECT_EQ(mp3_measure_bytes(tag + frames(MPEG1_L3_128K_44100, 3) + ID3V1_ROOM),
              single_precision_sum(one_frame, 3));

    // The footer flag adds ten bytes more.
    std::string with_footer = tag + std::string(10, '\0');
    with_footer[5] = 0x10;
    EXPECT_EQ(mp3_audio_start(with_footer), 277u);
    EXPECT_EQ(mp3_measure_bytes(with_footer + frames(MPEG1_L3_128K_44100, 3) + ID3V1_ROOM),
              single_precision_sum(one_frame, 3));

    // Not a tag: a version byte FF, or a size byte with its high bit set.
    std::string bad_version = tag;
    bad_version[3] = '\xFF';
    std::string bad_size = tag;
    bad_size[8] = '\x80';
    EXPECT_EQ(mp3_audio_start(bad_version), 0u);
    EXPECT_EQ(mp3_audio_start(bad_size), 0u);
}

TEST(Mp3Measure, NeverStartsAFrameInTheLast128Bytes) {
    int rate = -1;
    std::string tail_only = std::string(10, '\0') + frames(MPEG1_L3_128K_44100, 1);
    tail_only.resize(10 + 128);
    EXPECT_EQ(mp3_measure_bytes(tail_only, &rate), 0.f);
    EXPECT_EQ(mp3_measure_bytes(header_bytes(MPEG1_L3_128K_44100), &rate), 0.f);
    EXPECT_EQ(mp3_measure_bytes("", &rate), 0.f);
    EXPECT_EQ(rate, -1);  // untouched when no frame is found

    // A frame starting just before the tail counts, even if it runs into it.
    std::string edge = header_bytes(MPEG1_L3_128K_44100) + std::string(125, '\0');
    EXPECT_NEAR(mp3_measure_bytes(edge, &rate), 26.1224f, 0.001f);
}

class Mp3Files : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) / ("mp3-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Encodes one second of audio from the lavfi source `source` with ffmpeg.
    std::string encode(const std::string& source, const std::string& name) {
        std::string path = (dir_ / name).string();
        std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i '" + source +
                              "' -t 1 '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(Mp3Files, MeasuresEncodedFiles) {
    struct Case {
        std::string source;
        int sampleRate;
    };
    const Case cases[] = {{"sine=frequency=440:sample_rate=44100", 44100},
                          {"sine=frequency=440:sample_rate=22050", 22050}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        int rate = 0;
        float ms = mp3_measure(encode(c.source, "tone.mp3"), &rate);
        // One second plus the encoder's priming and its information frame.
        EXPECT_GE(ms, 1000.f);
        EXPECT_LT(ms, 1150.f);
        EXPECT_EQ(rate, c.sampleRate);
    }
}

// Sound that is not MP3 can hold frame-like bytes by chance; it is refused
// instead of being measured as music of a made-up length.
TEST_F(Mp3Files, OtherContentNamedMp3IsRefused) {
    auto wave = [&](const std::string& source, const std::string& name) {
        const std::string path = (dir_ / name).string();
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i '" + source + "' -t 3 -f wav '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    };
    const std::string refused[] = {
        wave("anoisesrc=sample_rate=44100:amplitude=1", "noise.mp3"),
        wave("anoisesrc=sample_rate=48000:color=pink:amplitude=0.8", "pink.mp3"),
        wave("sine=frequency=997:sample_rate=44100", "tone.mp3"),
    };
    for (const std::string& path : refused) {
        int rate = -1;
        EXPECT_EQ(mp3_measure(path, &rate), 0.f) << path;
        EXPECT_EQ(rate, -1) << path;
    }
    // Frames that lead nowhere between a few real ones are not enough either.
    std::string scattered;
    for (int i = 0; i < 10; ++i)
        scattered += frames(MPEG1_L3_128K_44100, 1) + std::string(100, '\x55') + header_bytes(0xFFFB9000) + "junk";
    EXPECT_EQ(mp3_measure_bytes(scattered + ID3V1_ROOM), 0.f);
}

TEST_F(Mp3Files, SilentWaveAndMissingFilesMeasureZero) {
    int rate = -1;
    EXPECT_EQ(mp3_measure(encode("anullsrc=sample_rate=44100", "silence.wav"), &rate), 0.f);
    EXPECT_EQ(mp3_measure((dir_ / "missing.mp3").string(), &rate), 0.f);
    EXPECT_EQ(mp3_measure(dir_.string(), &rate), 0.f);  // a folder
    EXPECT_EQ(rate, -1);
}

}  // namespace
}  // namespace corvane
