/*
 * Checks the content-based picture sniffer and the header reader against hand-built byte
 * sequences. image_sniff_bytes names a type from the leading bytes and walks GIF89a blocks to tell
 * a single picture from an animation. image_parse_header and image_read_header take sizes without
 * decoding, and picture_info_text formats the size line. Small builders assemble GIF, JPEG, BMP
 * and PNG fragments, so each malformed case differs from a valid one by a few bytes. The encoder
 * test ties both readers to files the image library actually writes.
 */
#include "image/sniff.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "fixtures.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the fragments in order, so a case reads as the list of blocks it holds.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes gif_header(const char* version, std::uint8_t screen_flags = 0) {
    Bytes bytes = {'G', 'I', 'F', std::uint8_t(version[0]), std::uint8_t(version[1]), std::uint8_t(version[2]),
                   3, 0, 2, 0, screen_flags, 0, 0};
    // With bit 0x80 set, a global colour table of 3 << ((flags & 7) + 1) bytes follows: flags 0x81
    // add 12 bytes and 0x82 add 24.
    if (screen_flags & 0x80) bytes.resize(bytes.size() + (3u << ((screen_flags & 7) + 1)), 0x11);
    return bytes;
}

// An image descriptor with an optional local colour table and two data sub-blocks.
Bytes gif_image(std::uint8_t packed = 0) {
    Bytes bytes = {',', 0, 0, 0, 0, 3, 0, 2, 0, packed};
    // The image's own colour table follows the same size rule as the global one.
    if (packed & 0x80) bytes.resize(bytes.size() + (3u << ((packed & 7) + 1)), 0x22);
    Bytes data = {2, 3, 0x84, 0x2C, 0x05, 2, 0x3B, 0x21, 0};  // sub-blocks holding ';' and '!' on purpose
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The comment and plain-text data contain ',' and ';', and the cases expect them to be skipped by
// sub-block length, not taken as an image start or a trailer.
const Bytes GRAPHIC_CONTROL = {'!', 0xF9, 4, 0, 10, 0, 0, 0};
const Bytes COMMENT = {'!', 0xFE, 3, 'a', ',', 'c', 0};
const Bytes APPLICATION = {'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
const Bytes PLAIN_TEXT = {'!', 0x01, 12, 0, 0, 0, 0, 3, 0, 2, 0, 1, 1, 0, 1, 2, ';', ';', 0};
const Bytes TRAILER = {';'};

// `bytes` without its last `drop` bytes.
Bytes cut(Bytes bytes, std::size_t drop) {
    // `drop` must not exceed the size, or the iterator arithmetic runs past the start.
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(drop), bytes.end());
    return bytes;
}

struct SniffCase {
    const char* name;
    Bytes bytes;
    PictureType expected;
};

TEST(Sniffer, RecognisesPicturesByTheirFirstBytesAndWalksGifBlocks) {
    // one_image carries a 12-byte global table and a graphic control block, so the cut cases below
    // end inside real structure.
    const Bytes one_image = join({gif_header("89a", 0x81), GRAPHIC_CONTROL, gif_image(), TRAILER});
    // A GIF87a header alone passes as Gif, while a GIF89a must reach a trailer with no stray byte
    // or unknown label. Two image descriptors make an Animation, and none still counts as Gif.
    // Cutting 3 bytes from one_image removes the trailer, the sub-block terminator and the last
    // data byte.
    const SniffCase cases[] = {
        {"bmp", {'B', 'M', 0, 0}, PictureType::Bmp},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, PictureType::Jpeg},
        {"png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, PictureType::Png},
        {"psd", {'8', 'B', 'P', 'S', 0, 1}, PictureType::Unknown},
        {"ico", {0, 0, 1, 0, 1, 0}, PictureType::Unknown},
        {"webp", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, PictureType::Unknown},
        {"empty", {}, PictureType::Unknown},
        {"one byte", {'B'}, PictureType::Unknown},
        {"gif87a is not walked", gif_header("87a"), PictureType::Gif},
        {"gif89a single image", one_image, PictureType::Gif},
        {"gif89a every extension kind",
         join({gif_header("89a"), APPLICATION, COMMENT, PLAIN_TEXT, GRAPHIC_CONTROL, gif_image(0x80), TRAILER}),
         PictureType::Gif},
        {"gif89a two images", join({gif_header("89a"), gif_image(), GRAPHIC_CONTROL, gif_image(), TRAILER}),
         PictureType::Animation},
        {"gif89a without trailer", cut(one_image, 1), PictureType::Unknown},
        {"gif89a cut inside a data sub-block", cut(one_image, 3), PictureType::Unknown},
        {"gif89a cut inside the colour table", cut(gif_header("89a", 0x82), 4), PictureType::Unknown},
        {"gif89a stray byte", join({gif_header("89a"), gif_image(), {0x00}}), PictureType::Unknown},
        {"gif89a unknown extension label", join({gif_header("89a"), {'!', 0x42, 1, 0}, TRAILER}), PictureType::Unknown},
        {"gif89a no image, trailer", join({gif_header("89a"), TRAILER}), PictureType::Gif},
    };
    for (const SniffCase& c : cases) EXPECT_EQ(image_sniff_bytes(PictureBytes(c.bytes)), c.expected) << c.name;
}

TEST(Sniffer, ReadsFilesWhateverTheirExtension) {
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    // The .tbi name shows that the extension is ignored. A missing file and the folder both give
    // Unreadable, not Unknown.
    EXPECT_EQ(image_sniff_type(test::write_temp("photo.tbi", jpeg)), PictureType::Jpeg);
    EXPECT_EQ(image_sniff_type(test::temp_path("missing.jpg")), PictureType::Unreadable);
    EXPECT_EQ(image_sniff_type(test::temp_path("")), PictureType::Unreadable);  // the folder itself
}

// A JPEG made of an APP0 segment and a start-of-frame of the given kind.
Bytes jpeg_with_frame(std::uint8_t sof, int width, int height) {
    // Twenty bytes: SOI, an APP0 segment of length 6, then a start-of-frame of length 11 with
    // precision 8, big-endian height and width, and 3 components. The expected file_size of 20
    // below depends on this length.
    return {0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, sof, 0, 11, 8,
            std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8), std::uint8_t(width), 3};
}

Bytes bmp_header(std::int32_t width, std::int32_t height, std::uint32_t size) {
    Bytes bytes(54, 0);
    // Writes the value little-endian, the byte order of BMP header fields.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    // 40 at offset 14 selects the common info header, whose 32-bit width and height sit at 18 and
    // 22.
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    return bytes;
}

Bytes png_header(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
    // Bit depth 8 and colour type 2 follow the sizes, for 33 bytes in all. No CRC is written, so
    // the ok cases show the reader does not need one.
    bytes.insert(bytes.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

struct HeaderCase {
    const char* name;
    Bytes bytes;
    bool ok;
    ImageHeader expected;
};

TEST(HeaderReader, ReadsSizesWithoutDecoding) {
    Bytes os2 = bmp_header(0, 0, 1000);
    os2[14] = 12;  // OS/2 core header: 16-bit width at 18, height at 20
    // Width 0x0120 = 288 and height 0x00C8 = 200. Bytes 22 and 23 are set too, so reading the
    // 40-byte layout would give a height of 1 instead of 200.
    os2[18] = 0x20, os2[19] = 0x01, os2[20] = 0xC8, os2[21] = 0x00, os2[22] = 0x01, os2[23] = 0x00;
    const Bytes gif = join({gif_header("89a"), gif_image(), TRAILER});
    const Bytes sof2 = jpeg_with_frame(0xC2, 640, 480);
    // The PNG reader keeps the low 16 bits of each side, so 0x10005 gives 5. For BMP, file_size
    // comes from the size field, not the byte count, and a negative height is taken as its
    // magnitude. A zero height, size or width fails.
    const HeaderCase cases[] = {
        {"gif", gif, true, {"GIF", 3, 2, static_cast<std::int64_t>(gif.size())}},
        {"png low halves", png_header(0x10005, 0x20007), true, {"PNG", 5, 7, 33}},
        {"jpeg baseline", jpeg_with_frame(0xC0, 4000, 3000), true, {"JPEG", 4000, 3000, 20}},
        {"jpeg progressive", sof2, true, {"JPEG", 640, 480, 20}},
        {"jpeg extended frame is skipped", jpeg_with_frame(0xC1, 640, 480), false, {}},
        {"jpeg marker without ff", {0xFF, 0xD8, 0x00, 0xE0, 0, 4, 0, 0}, false, {}},
        {"jpeg truncated", cut(sof2, 3), false, {}},
        {"jpeg height zero", jpeg_with_frame(0xC0, 640, 0), false, {}},
        {"bmp size field", bmp_header(300, 200, 180054), true, {"BMP", 300, 200, 180054}},
        {"bmp top-down", bmp_header(300, -200, 180054), true, {"BMP", 300, 200, 180054}},
        {"bmp os/2 fallback", os2, true, {"BMP", 288, 200, 1000}},
        {"bmp size zero", bmp_header(300, 200, 0), false, {}},
        {"bmp width zero", bmp_header(0, 200, 100), false, {}},
        {"bmp cut short", cut(bmp_header(300, 200, 100), 30), false, {}},
        {"unknown", {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, {}},
    };
    for (const HeaderCase& c : cases) {
        auto header = image_parse_header(PictureBytes(c.bytes));
        ASSERT_EQ(header.ok(), c.ok) << c.name;
        // Cases expected to fail stop after the ok check, so their empty expected header is never
        // compared.
        if (!c.ok) continue;
        EXPECT_EQ(header->type, c.expected.type) << c.name;
        EXPECT_EQ(header->width, c.expected.width) << c.name;
        EXPECT_EQ(header->height, c.expected.height) << c.name;
        EXPECT_EQ(header->file_size, c.expected.file_size) << c.name;
    }
}

TEST(HeaderReader, AgreesWithTheEncoderForEveryType) {
    // Each file name ends in the format string. The header type must equal that string, and the
    // sniffed type must agree with it.
    for (const char* format : {"JPEG", "PNG", "GIF", "BMP"}) {
        Bytes bytes = test::encode_picture(format, 37, 23, "#3366cc");
        auto header = image_read_header(test::write_temp(std::string("agree.") + format, bytes));
        ASSERT_TRUE(header.ok()) << format;
        EXPECT_EQ(header->type, format);
        EXPECT_EQ(header->width, 37) << format;
        EXPECT_EQ(header->height, 23) << format;
        EXPECT_EQ(header->file_size, static_cast<std::int64_t>(bytes.size())) << format;
        EXPECT_EQ(image_sniff_bytes(PictureBytes(bytes)), header->type == "JPEG"  ? PictureType::Jpeg
                                                          : header->type == "PNG" ? PictureType::Png
                                                          : header->type == "GIF" ? PictureType::Gif
                                                                                  : PictureType::Bmp);
    }
}

TEST(InfoText, SwitchesUnitsAtOneKilobyteAndOneMegabyte) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "1 字节"},         {1023, "1023 字节"},     {1024, "1.0 KB"},
        {1536, "1.5 KB"},      {1048575, "1024.0 KB"}, {1048576, "1.0 MB"},
        {5 * 1048576 + 524288, "5.5 MB"},
    };
    // Below 1024 the size is shown as a whole count in the byte unit. From 1024 it is in KB with
    // one decimal, so 1048575 shows 1024.0 KB; MB starts only at 1048576, and 5 * 1048576 + 524288
    // gives 5.5 MB.
    for (const auto& [size, tail] : cases)
        EXPECT_EQ(picture_info_text(640, 480, "JPEG", size), std::string("尺寸: 640 x 480, 类型: JPEG 图片, 大小: ") + tail);

    Bytes bytes = bmp_header(300, 200, 1023);
    // image_header_info uses the BMP's size field of 1023, so the byte unit applies even though
    // the file holds 54 bytes.
    EXPECT_EQ(image_header_info(test::write_temp("size.bmp", bytes)).value(),
              "尺寸: 300 x 200, 类型: BMP 图片, 大小: 1023 字节");
    EXPECT_FALSE(image_header_info(test::temp_path("missing.bmp")).ok());
}

}  // namespace
}  // namespace corvane
