/*
 * Converts text between encodings through iconv and checks UTF-8. iconvStr does one bounded
 * conversion into a caller's buffer; convert_encoding calls it again with a doubled buffer until
 * the output fits, and the GBK helpers and valid_utf8 end the program when no converter exists.
 */
#include "support/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/unique_handle.h"

namespace corvane {
namespace {

void close_iconv(iconv_t cd) { iconv_close(cd); }
using IconvHandle = UniqueHandle<iconv_t, close_iconv>;  // nullptr owns nothing

// The values iconv_open and iconv return on failure.
const iconv_t ICONV_FAILED = reinterpret_cast<iconv_t>(-1);
const std::size_t ICONV_ERROR = static_cast<std::size_t>(-1);

std::string converted_or_die(const char* from, const char* to, std::string_view text) {
    auto converted = convert_encoding(from, to, text);
    if (!converted) {
        std::fprintf(stderr, "corvane: %s\n", converted.message().c_str());
        std::abort();
    }
    return std::move(converted.value());
}

}  // namespace

int iconvStr(const char* from, const char* to, const char* in, std::size_t in_len, char* out,
             std::size_t out_size, std::size_t* out_len) {
    if (out_len) *out_len = 0;
    if (out && out_size > 0) std::memset(out, 0, out_size);

    // //IGNORE makes iconv drop characters the target cannot hold instead of stopping at them.
    std::string target = std::string(to) + "//IGNORE";
    iconv_t raw = iconv_open(target.c_str(), from);
    if (raw == ICONV_FAILED) return ICONV_NO_CONVERTER;
    IconvHandle cd(raw);

    char* src = const_cast<char*>(in);  // iconv's interface is not const-correct
    std::size_t src_left = in ? in_len : 0;
    char* dst = out;
    // One byte is held back for the terminating zero the memset left in place; an out_size of 1
    // produces nothing.
    std::size_t dst_left = (out && out_size > 0) ? out_size - 1 : 0;
    std::size_t irreversible = 0;
    int result = 0;

    while (src_left > 0) {
        char* before = src;
        std::size_t converted = iconv(cd.get(), &src, &src_left, &dst, &dst_left);
        // A successful call consumed all input; its return counts irreversible conversions.
        if (converted != ICONV_ERROR) {
            irreversible += converted;
            break;
        }
        if (errno == E2BIG) {
            result = ICONV_OUTPUT_FULL;
            break;
        }
        if (errno == EILSEQ) {
            // With //IGNORE glibc skips what it cannot convert but still reports
            // EILSEQ, sometimes before the end; skip a byte only when stuck.
            if (src == before) {
                ++src;
                --src_left;
            }
            continue;
        }
        break;  // EINVAL: an incomplete sequence at the end is dropped
    }
    // A call with no input writes any closing shift sequence the target needs; only E2BIG from it
    // changes the result.
    if (result == 0 && iconv(cd.get(), nullptr, nullptr, &dst, &dst_left) == ICONV_ERROR && errno == E2BIG) {
        result = ICONV_OUTPUT_FULL;
    }
    // Counts the bytes written, excluding the held-back zero.
    if (out_len) *out_len = static_cast<std::size_t>(dst - out);
    return result == 0 ? static_cast<int>(irreversible) : result;
}

Result<std::string> convert_encoding(const char* from, const char* to, std::string_view text) {
    // Ten input bytes start with a 48-byte buffer; each full attempt restarts the whole conversion
    // in one twice the size, 96 bytes next.
    std::string out(text.size() * 4 + 8, '\0');  // covers every pair we use; grows otherwise
    for (;;) {
        std::size_t produced = 0;
        int result = iconvStr(from, to, text.data(), text.size(), out.data(), out.size(), &produced);
        if (result == ICONV_NO_CONVERTER) {
            return Error{ErrorKind::Unsupported,
                         std::string("no conversion from ") + from + " to " + to};
        }
        // A non-negative count of irreversible conversions is success; out is cut to the bytes
        // produced.
        if (result != ICONV_OUTPUT_FULL) {
            out.resize(produced);
            return out;
        }
        out.assign(out.size() * 2, '\0');
    }
}

std::string gbk_to_utf8(std::string_view gbk) { return converted_or_die("GBK", "UTF-8", gbk); }

std::string utf8_to_gbk(std::string_view utf8) { return converted_or_die("UTF-8", "GBK", utf8); }

// Rejects stray continuation bytes, truncated and overlong sequences, surrogates and code points
// above 0x10FFFF.
bool is_valid_utf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        int length = 0;
        std::uint32_t code = 0, min = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (end - p < length) return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // For example C0 80 decodes to 0, below the two-byte minimum 0x80, so it is rejected as
        // overlong.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += length;
    }
    return true;
}

std::string valid_utf8(std::string_view text) {
    if (is_valid_utf8(text)) return std::string(text);
    // Converting UTF-8 to itself with //IGNORE drops the malformed sequences; valid text skips
    // this pass.
    return converted_or_die("UTF-8", "UTF-8", text);
}

}  // namespace corvane
