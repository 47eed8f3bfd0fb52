/*
 * Turns an animated GIF into one picture file per frame. open checks the file name and opens the
 * reader, and each write_next_frame call decodes, encodes and writes exactly one frame until it
 * returns none. GifFrameNames hands out fresh file names across imports. gif_progress_text builds
 * the status line shown between frames.
 */
#include "engine/gif_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "image/gif_frames.h"
#include "support/display_width.h"
#include "support/language.h"
#include "support/text.h"
#include "support/unique_fd.h"

namespace corvane {

namespace {

// The status part the progress text fills is this many narrow columns wide.
constexpr int PROGRESS_COLUMNS = 84;
constexpr const char* ELLIPSIS = "…";

}  // namespace

bool is_gif_file_name(const std::string& path) { return ends_with_ignore_case(path, ".gif"); }

std::string gif_progress_text(int k, int n) {
    // Pads k to the digit count of n: n = 9 uses %d, n = 42 uses %2d and n = 150 uses %3d; any n
    // above 999 still uses three digits.
    const char* format = n <= 9 ? N_("导入图片: %d / %d") : n <= 99 ? N_("导入图片: %2d / %d") : N_("导入图片: %3d / %d");
    char text[64];
    std::snprintf(text, sizeof text, translated(format), k, n);
    std::string progress = text;
    const int used = display_width(progress);
    // For example, with used = 20, k = 5 and n = 10: ((84 - 20) * 5 / 10) / 2 = 16 ellipses. With
    // n = 0 there are none, so nothing is divided by zero. When the text is wider than 84 columns
    // the count is negative and the loop adds nothing.
    const int ellipses = n > 0 ? ((PROGRESS_COLUMNS - used) * k / n) / 2 : 0;
    progress += ' ';
    for (int i = 0; i < ellipses; ++i) progress += ELLIPSIS;
    return progress;
}

Result<GifFrameNames::CreatedFile> GifFrameNames::create(const std::string& folder, const std::string& extension, std::time_t now) {
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared one.
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H-%M-%S", &local);
    for (;;) {
        // next_ grows with every attempt, failed ones included, so no number is tried twice in a
        // run.
        const std::string path = folder + "/" + clock + "-" + std::to_string(next_++) + "." + extension;
        // O_EXCL makes open fail with EEXIST when the name is taken, so an existing file is never
        // overwritten and the loop moves on to the next number. Any other error ends the search.
        UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file) return CreatedFile{path, std::move(file)};
        if (errno != EEXIST) return Error{.message = translated(GIF_FRAME_FAILED_MESSAGE)};
    }
}

std::variant<std::unique_ptr<GifImport>, GifImport::Refused> GifImport::open(const std::string& path) {
    if (!is_gif_file_name(path)) return Refused{Refusal::WrongName, ""};
    Result<std::unique_ptr<GifFrameReader>> reader = GifFrameReader::open(path);
    // A Limit error from the reader becomes TooLarge, with the full message to show. Every other
    // reader error becomes Unreadable, carrying the decoder's own text.
    if (!reader && reader.kind() == ErrorKind::Limit)
        return Refused{Refusal::TooLarge, translated(GIF_TOO_LARGE_MESSAGE) + std::string("\n") + reader.message()};
    if (!reader) return Refused{Refusal::Unreadable, reader.message()};
    return std::unique_ptr<GifImport>(new GifImport(std::move(*reader)));
}

GifImport::GifImport(std::unique_ptr<GifFrameReader> reader) : reader_(std::move(reader)) {}

GifImport::~GifImport() = default;

int GifImport::frame_count() const { return reader_->frame_count(); }

Result<std::optional<std::string>> GifImport::write_next_frame(const std::string& folder, GifFrameNames& names) {
    const Error failed{.message = GIF_FRAME_FAILED_MESSAGE};
    Result<const GifFrame*> frame = reader_->next();
    if (!frame) return failed;
    // A null frame means the animation is over; this is an empty optional, not an error.
    if (*frame == nullptr) return std::optional<std::string>();

    // Frames with transparent pixels go to PNG because JPEG cannot hold transparency.
    const bool transparent = (*frame)->has_transparency();
    Result<std::vector<std::uint8_t>> encoded =
        encode_gif_frame(**frame, transparent ? GifFrameFormat::Png : GifFrameFormat::Jpeg);
    if (!encoded) return failed;
    Result<GifFrameNames::CreatedFile> created = names.create(folder, transparent ? "png" : "jpg", std::time(nullptr));
    if (!created) return failed;
    const std::string_view bytes(reinterpret_cast<const char*>(encoded->data()), encoded->size());
    // release gives the descriptor to close so UniqueFd does not close it a second time. A failing
    // close counts as a failed write. In either case the partly written file is removed.
    if (!write_all(created->file.get(), bytes) || ::close(created->file.release()) != 0) {
        ::unlink(created->path.c_str());
        return failed;
    }
    // Counts only frames whose files were fully written and closed.
    ++written_;
    return std::optional<std::string>(created->path);
}

}  // namespace corvane
