/*
 * Decodes JPEG bytes with libjpeg-turbo straight into a BGRA frame, at the smallest DCT scale that
 * still covers the requested size. The header is read first to learn the size and colour space, so
 * CMYK and YCCK pictures and empty sizes are refused before any pixels are decoded. The scale is
 * then chosen and the frame is sized with the decoder's own rounding. The decoder handle lives in
 * a TurboJpegPtr, which destroys it on every return path.
 */
#include "image/jpeg_decode.h"

#include <turbojpeg.h>

#include <string>

#include "support/unique_handle.h"

namespace corvane {
namespace {

using TurboJpegPtr = UniqueHandle<tjhandle, &tjDestroy, nullptr>;

// Side of a picture decoded at 1/denominator, as the decoder rounds it (up).
int scaled(int side, int denominator) { return (side + denominator - 1) / denominator; }

// Tries 1/2, 1/4 and 1/8 in order and stops at the first that falls short on either side. For
// example, a 4000x3000 picture covering 1920x1080 gives 2000x1500 at 1/2, which fits, and 1000x750
// at 1/4, which does not, so the answer is 2.
int covering_denominator(int width, int height, int cover_width, int cover_height) {
    int chosen = 1;
    for (int denominator : {2, 4, 8}) {
        if (scaled(width, denominator) < cover_width || scaled(height, denominator) < cover_height) break;
        chosen = denominator;
    }
    return chosen;
}

// The text is the last error the decoder recorded on this handle.
Error refused(tjhandle decoder) { return Error{ErrorKind::Format, std::string("JPEG: ") + tjGetErrorStr2(decoder)}; }

}  // namespace

Result<DecodedPicture> jpeg_decode_covering(std::span<const std::uint8_t> bytes, int cover_width, int cover_height) {
    TurboJpegPtr decoder(tjInitDecompress());
    if (!decoder) return Error{ErrorKind::Failed, "JPEG: no decoder"};
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace) != 0)
        return refused(decoder.get());
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return Error{ErrorKind::Unsupported, "JPEG: CMYK"};
    if (width <= 0 || height <= 0) return Error{ErrorKind::Format, "JPEG: empty picture"};

    const int denominator = covering_denominator(width, height, cover_width, cover_height);
    // The frame has the scaled size, while the original width and height are kept beside it.
    DecodedPicture decoded{Frame(scaled(width, denominator), scaled(height, denominator)), width, height};
    // Warnings (a truncated or damaged file) count as refusals too: the image
    // library's reading of such a file is the one users know.
    if (tjDecompress2(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), decoded.frame.data(),
                      decoded.frame.width(), decoded.frame.stride(), decoded.frame.height(), TJPF_BGRA,
                      TJFLAG_STOPONWARNING) != 0)
        return refused(decoder.get());
    return decoded;
}

}  // namespace corvane
