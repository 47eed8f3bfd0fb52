// Checks arbitrary bytes as a finished video file: the walk over the boxes
// ends, and a file it accepts starts with a file type box and holds an index.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "video/mp4_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!corvane::check_mp4_bytes(bytes, "fuzz.mp4").ok()) return 0;
    if (size < 8 || std::memcmp(data + 4, "ftyp", 4) != 0) __builtin_trap();
    if (bytes.find("moov") == std::string_view::npos) __builtin_trap();
    return 0;
}
