#pragma once
// Whether an MP4 file the encoder wrote is whole. An encoder can end with
// success although it could not write the end of the file (a full disk): its
// index (the `moov` box) is then missing or cut, and no player can open it.
#include <string>
#include <string_view>

#include "support/result.h"

namespace corvane {

// Success when the file's top-level boxes start with `ftyp`, follow each other
// exactly to its end and include a `moov`; otherwise what is wrong.
Status check_mp4_complete(const std::string& path);

// The same for a file's bytes in memory; `name` is the file named in the error.
Status check_mp4_bytes(std::string_view bytes, const std::string& name);

}  // namespace corvane
