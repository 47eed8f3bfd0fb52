#pragma once
// Owned file descriptors and the whole-buffer reads and writes on them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.h"
#include "support/unique_handle.h"

namespace corvane {

void close_fd(int fd);
using UniqueFd = UniqueHandle<int, close_fd, -1>;

// Writes all of `data`, retrying after interruptions and short writes. A pipe
// whose reader has gone gives an error (the process layer keeps SIGPIPE off).
Status write_all(int fd, std::string_view data);

// Reads exactly `count` bytes at `offset`; false when they are not all there.
bool read_exactly_at(int fd, std::uint64_t offset, void* out, std::size_t count);

// Reads until end of file, keeping at most `keep` bytes and discarding the rest.
Result<std::string> read_all(int fd, std::size_t keep);

}  // namespace corvane
