/*
 * Answers questions about a single picture or MP3 file by handing them to the image and MP3 code.
 * It only reshapes the answers: picture information falls back to a full decode, and a length that
 * is not positive becomes none.
 */
#include "engine/file_inspection.h"

#include "image/image.h"
#include "image/sniff.h"
#include "image/logo.h"
#include "image/sniff.h"
#include "music/mp3.h"

namespace corvane {

PictureType recognise_picture_file(const std::string& path) { return image_sniff_type(path); }

Result<std::string> picture_information(const std::string& path) {
    Result<std::string> info = image_header_info(path);
    // The header is read first; the whole picture is decoded only when the header gives no answer.
    if (!info) info = image_info_text(path);
    return info;
}

Result<std::string> accept_logo_file(const std::string& path) { return logo_choose(path); }

std::optional<MusicLength> measure_music_file(const std::string& path) {
    MusicLength length;
    length.milliseconds = mp3_measure(path, &length.sampleRate);
    // Written as `!(x > 0)` so that zero, negative and NaN lengths all give none.
    if (!(length.milliseconds > 0)) return std::nullopt;
    return length;
}

}  // namespace corvane
