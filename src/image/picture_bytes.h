#pragma once
// The bytes of a picture file, read without ImageMagick: either a whole file
// held in memory or an open file read piece by piece where it is needed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/result.h"
#include "support/unique_fd.h"

namespace corvane {

// Largest picture file the program decodes; larger files are refused unread.
inline constexpr std::uint64_t MAX_PICTURE_FILE_BYTES = 256ull << 20;

// Random access to picture bytes. Reads past the end fail instead of
// returning short, so a truncated file is seen as such.
class PictureBytes {
public:
    // Over bytes owned by the caller, who keeps them alive.
    explicit PictureBytes(std::span<const std::uint8_t> bytes);
    // Over an open file; fails when it cannot be opened.
    static Result<PictureBytes> open(const std::string& path);

    std::uint64_t size() const { return size_; }
    // Copies `count` bytes at `offset` into `out`; false when they are not all there.
    bool read_at(std::uint64_t offset, std::uint8_t* out, std::size_t count) const;

private:
    PictureBytes(UniqueFd fd, std::uint64_t size);
    std::span<const std::uint8_t> memory_;
    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

// The whole file, refused when larger than `limit` bytes. The error's message
// is a short description of what went wrong.
Result<std::vector<std::uint8_t>> read_picture_file(const std::string& path,
                                                    std::uint64_t limit = MAX_PICTURE_FILE_BYTES);

}  // namespace corvane
