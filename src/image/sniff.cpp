/*
 * Tells picture types apart by their leading bytes and reads width, height and size from the
 * headers alone. Every read goes through PictureBytes::read_at, and a read that fails or runs past
 * the end makes the caller return Unknown, false or a Format error rather than guess. Only GIFs
 * are walked past their first bytes, to tell one picture from an animation or a cut file; JPEGs
 * are walked marker by marker, both to find their size and to check that their data reaches the
 * end marker.
 */
#include "image/sniff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

// A read position over picture bytes; every read past the end fails.
class Cursor {
public:
    // Reads advance the offset only when they succeed, so a failed read leaves it where it was.
    Cursor(const PictureBytes& bytes, std::uint64_t offset) : bytes_(bytes), offset_(offset) {}

    bool byte(std::uint8_t& out) { return take(&out, 1); }
    bool be16(int& out) {
        std::uint8_t b[2];
        if (!take(b, 2)) return false;
        // Big-endian: bytes 0x01 0x2C give 300.
        out = (b[0] << 8) | b[1];
        return true;
    }
    // Moves on; running past the end shows at the next read.
    void skip(std::uint64_t count) { offset_ += count; }

    // Skips GIF data sub-blocks: a length byte and that many bytes, until a zero length.
    bool skip_sub_blocks() {
        for (;;) {
            std::uint8_t length = 0;
            if (!byte(length)) return false;
            if (length == 0) return true;
            // Skips without checking; a length that runs past the end fails at the next length
            // byte read.
            skip(length);
        }
    }

private:
    bool take(std::uint8_t* out, std::size_t count) {
        if (!bytes_.read_at(offset_, out, count)) return false;
        offset_ += count;
        return true;
    }
    const PictureBytes& bytes_;
    std::uint64_t offset_;
};

constexpr std::uint64_t GIF_HEADER_BYTES = 13;
constexpr std::uint64_t BMP_MAX_PLAUSIBLE_SIZE = 100000;
constexpr std::int64_t KB = 1024;

// A packed field whose low three bits are 7 gives 3 << 8 = 768 bytes, 256 colours of three bytes
// each.
std::uint64_t gif_colour_table_bytes(std::uint8_t packed) { return 3ull << ((packed & 7) + 1); }

PictureType sniff_gif(const PictureBytes& bytes) {
    std::uint8_t start[6];
    // An 87a file is taken as a single picture without being walked.
    if (bytes.read_at(0, start, sizeof start) && start[3] == '8' && start[4] == '7' && start[5] == 'a')
        return PictureType::Gif;

    std::uint8_t screen_flags = 0;
    // Byte 10 is the logical screen's packed field; its top bit says a global colour table follows
    // the 13-byte header.
    if (!bytes.read_at(10, &screen_flags, 1)) return PictureType::Unknown;
    Cursor cursor(bytes, GIF_HEADER_BYTES);
    if (screen_flags & 0x80) cursor.skip(gif_colour_table_bytes(screen_flags));

    bool image_seen = false;
    for (;;) {
        std::uint8_t introducer = 0;
        if (!cursor.byte(introducer)) return PictureType::Unknown;
        if (introducer == ',') {
            // A second image descriptor is enough to call the file an animation; the rest is not
            // read.
            if (image_seen) return PictureType::Animation;
            std::uint8_t packed = 0;
            cursor.skip(8);  // position and size
            if (!cursor.byte(packed)) return PictureType::Unknown;
            if (packed & 0x80) cursor.skip(gif_colour_table_bytes(packed));
            cursor.skip(1);  // LZW minimum code size
            if (!cursor.skip_sub_blocks()) return PictureType::Unknown;
            image_seen = true;
        } else if (introducer == '!') {
            std::uint8_t label = 0;
            if (!cursor.byte(label)) return PictureType::Unknown;
            bool ok = true;
            switch (label) {
                // The graphic control extension has a fixed size, so no sub-blocks are walked for
                // it.
                case 0xF9: cursor.skip(6); break;  // graphic control: size, 4 bytes, terminator
                case 0xFE: ok = cursor.skip_sub_blocks(); break;
                // Application and plain-text extensions start with a fixed block (a size byte and
                // 11 or 12 bytes) before their sub-blocks.
                case 0xFF: cursor.skip(12); ok = cursor.skip_sub_blocks(); break;
                case 0x01: cursor.skip(13); ok = cursor.skip_sub_blocks(); break;
                default: break;  // the next byte is read as a block introducer
            }
            if (!ok) return PictureType::Unknown;
        } else if (introducer == ';') {
            return PictureType::Gif;
        } else {
            // Any other byte means the walk has lost its place, and the file is treated as
            // unreadable.
            return PictureType::Unknown;
        }
    }
}

std::int64_t le32_signed(const std::uint8_t* p) {
    std::uint32_t value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    // The cast to a 32-bit signed value keeps a negative BMP height negative until the caller
    // takes its absolute value.
    return static_cast<std::int32_t>(value);
}
int le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
int be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

// Walks JPEG markers from offset 2 to the first baseline or progressive
// start-of-frame and reads its height and width.
bool jpeg_size(const PictureBytes& bytes, int& width, int& height) {
    Cursor cursor(bytes, 2);
    for (;;) {
        std::uint8_t prefix = 0, marker = 0;
        int length = 0;
        if (!cursor.byte(prefix) || prefix != 0xFF) return false;
        if (!cursor.byte(marker) || !cursor.be16(length)) return false;
        // The mask matches both 0xC0 and 0xC2, since 0xC2 & 0xFD is 0xC0.
        if ((marker & 0xFD) == 0xC0) {
            cursor.skip(1);  // sample precision
            return cursor.be16(height) && cursor.be16(width);
        }
        if (length < 2) return false;  // a segment cannot be shorter than its own length field
        // The length counts its own two bytes, already read, so two fewer are skipped.
        cursor.skip(static_cast<std::uint64_t>(length) - 2);
    }
}

}  // namespace

bool jpeg_reaches_its_end(const PictureBytes& bytes) {
    // The segments before the picture's data carry their lengths (an embedded
    // thumbnail, with its own end marker, hides inside one of them).
    std::uint64_t offset = 2;
    for (;;) {
        std::uint8_t prefix = 0, marker = 0;
        // Each marker must start with 0xFF; running out of bytes before the scan means the file is
        // cut short.
        if (!bytes.read_at(offset, &prefix, 1) || prefix != 0xFF) return false;
        if (!bytes.read_at(offset + 1, &marker, 1)) return false;
        if (marker == 0xFF) {  // fill byte
            ++offset;
            continue;
        }
        std::uint8_t field[2];
        if (!bytes.read_at(offset + 2, field, 2)) return false;
        const int length = be16(field);
        if (length < 2) return false;
        // Moves past the marker's two bytes and the segment, whose length includes its own field.
        offset += 2 + static_cast<std::uint64_t>(length);
        if (marker == 0xDA) break;  // start of scan: the entropy-coded data follows
    }
    // In the data a 0xFF byte is followed by 0x00 or by a marker; the end marker
    // 0xFF 0xD9 therefore means what it says.
    std::uint8_t chunk[65536];
    // Kept across chunks, so an 0xFF ending one chunk and 0xD9 starting the next still count as
    // the end marker.
    bool afterFF = false;
    while (offset < bytes.size()) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, bytes.size() - offset));
        if (!bytes.read_at(offset, chunk, count)) return false;
        for (std::size_t i = 0; i < count; ++i) {
            // Returns at the first end marker, so bytes after it do not matter.
            if (afterFF && chunk[i] == 0xD9) return true;
            afterFF = chunk[i] == 0xFF;
        }
        offset += count;
    }
    return false;
}

PictureType picture_type_of_magic(const PictureBytes& bytes) {
    std::uint8_t magic[2];
    // Only two bytes are compared, so a file shorter than two bytes is Unknown.
    if (!bytes.read_at(0, magic, 2)) return PictureType::Unknown;
    if (magic[0] == 'B' && magic[1] == 'M') return PictureType::Bmp;
    if (magic[0] == 0xFF && magic[1] == 0xD8) return PictureType::Jpeg;
    if (magic[0] == 'G' && magic[1] == 'I') return PictureType::Gif;
    if (magic[0] == 0x89 && magic[1] == 0x50) return PictureType::Png;
    return PictureType::Unknown;
}

const char* picture_format_name(PictureType type) {
    switch (type) {
        case PictureType::Jpeg: return "JPEG";
        case PictureType::Png: return "PNG";
        case PictureType::Gif: return "GIF";
        case PictureType::Bmp: return "BMP";
        default: return "";
    }
}

PictureType image_sniff_bytes(const PictureBytes& bytes) {
    const PictureType type = picture_type_of_magic(bytes);
    // Only GIFs are walked further; the other types are taken from their first bytes.
    return type == PictureType::Gif ? sniff_gif(bytes) : type;
}

PictureType image_sniff_type(const std::string& path) {
    auto bytes = PictureBytes::open(path);
    // A file that cannot be opened is Unreadable, kept apart from an opened file of unknown type.
    return bytes ? image_sniff_bytes(*bytes) : PictureType::Unreadable;
}

Result<ImageHeader> image_parse_header(const PictureBytes& bytes) {
    const Error implausible{ErrorKind::Format, "unrecognised picture header"};
    const PictureType type = picture_type_of_magic(bytes);
    if (type == PictureType::Unknown) return implausible;

    ImageHeader header;
    header.type = picture_format_name(type);
    // The byte count stands as the size for every type but BMP, whose header value replaces it
    // below.
    header.file_size = static_cast<std::int64_t>(bytes.size());
    std::uint8_t head[32];
    // Reads the first `end` bytes of the file into `head`; the largest request, 26 bytes, fits its
    // 32.
    auto field = [&](std::uint64_t end) { return bytes.read_at(0, head, end); };
    switch (type) {
        case PictureType::Gif:
            if (!field(10)) return implausible;
            header.width = le16(head + 6);
            header.height = le16(head + 8);
            break;
        case PictureType::Png:  // the low halves of the IHDR width and height
            if (!field(24)) return implausible;
            header.width = be16(head + 18);
            header.height = be16(head + 22);
            break;
        case PictureType::Jpeg:
            if (!jpeg_size(bytes, header.width, header.height)) return implausible;
            break;
        case PictureType::Bmp: {
            if (!field(26)) return implausible;
            // Absolute values, since a BMP's height, and here also its width, may be stored
            // negative.
            std::int64_t width = std::llabs(le32_signed(head + 18));
            std::int64_t height = std::llabs(le32_signed(head + 22));
            if (width > static_cast<std::int64_t>(BMP_MAX_PLAUSIBLE_SIZE) ||
                height > static_cast<std::int64_t>(BMP_MAX_PLAUSIBLE_SIZE)) {
                // In that header width and height are 16 bits at 18 and 20, so a 32-bit read at 18
                // mixes them: 640 x 480 gives 640 + (480 << 16) = 31457920, above the limit, which
                // sends such files here.
                width = le16(head + 18);  // the old OS/2 header has 16-bit fields
                height = le16(head + 20);
            }
            header.width = static_cast<int>(width);
            header.height = static_cast<int>(height);
            header.file_size = le32_signed(head + 2);
            break;
        }
        default:
            return implausible;
    }
    // Sizes that are zero, negative or read from a truncated field are refused as an implausible
    // header.
    if (header.width <= 0 || header.height == 0 || header.file_size <= 0) return implausible;
    return header;
}

Result<ImageHeader> image_read_header(const std::string& path) {
    auto bytes = PictureBytes::open(path);
    if (!bytes) return bytes.error();
    return image_parse_header(*bytes);
}

std::string picture_info_text(int width, int height, const std::string& type, std::int64_t size) {
    char text[160];
    // Under 1024 bytes the size is shown exactly; 1536 bytes shows as 1.5 KB, and from 1048576
    // bytes on it is shown in MB.
    if (size < KB)
        std::snprintf(text, sizeof text, translated("尺寸: %d x %d, 类型: %s 图片, 大小: %lld 字节"), width, height, type.c_str(),
                      static_cast<long long>(size));
    else if (size < KB * KB)
        std::snprintf(text, sizeof text, translated("尺寸: %d x %d, 类型: %s 图片, 大小: %0.1f KB"), width, height, type.c_str(),
                      static_cast<double>(size) / 1024);
    else
        std::snprintf(text, sizeof text, translated("尺寸: %d x %d, 类型: %s 图片, 大小: %0.1f MB"), width, height, type.c_str(),
                      static_cast<double>(size) / 1024 / 1024);
    // snprintf truncates text that would not fit the 160-byte buffer.
    return text;
}

Result<std::string> image_header_info(const std::string& path) {
    auto header = image_read_header(path);
    // An error from opening or parsing is passed through unchanged.
    if (!header) return header.error();
    return picture_info_text(header->width, header->height, header->type, header->file_size);
}

}  // namespace corvane
