#pragma once
// Vector paths chosen while the program runs: it is built for any x86-64
// processor, and where every frame passes, the wider registers of the
// processor at hand are used when it has them.

namespace corvane {

#if defined(__x86_64__)
#define CORVANE_TARGET_AVX2 __attribute__((target("avx2")))

inline bool cpu_has_avx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
#else
inline bool cpu_has_avx2() { return false; }
#endif

}  // namespace corvane
