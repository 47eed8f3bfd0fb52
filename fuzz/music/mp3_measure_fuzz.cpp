// Measures arbitrary bytes as an MP3 file: the length is a finite, non-negative
// number, and a sample rate is reported exactly when frames were found.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "music/mp3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int rate = -1;
    float ms = corvane::mp3_measure_bytes(std::string_view(reinterpret_cast<const char*>(data), size), &rate);
    if (!std::isfinite(ms) || ms < 0.f) __builtin_trap();
    if ((ms > 0.f) != (rate != -1)) __builtin_trap();
    switch (rate) {
        case -1: case 8000: case 11025: case 12000: case 16000: case 22050:
        case 24000: case 32000: case 44100: case 48000:
            break;
        default:
            __builtin_trap();
    }
    return 0;
}
