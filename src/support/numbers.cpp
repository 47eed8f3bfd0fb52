/*
 * Integer powers that wrap, and pseudo-random numbers: a per-thread generator seeded on first use,
 * and tokens drawn straight from the system's random source.
 */
#include "support/numbers.h"

#include <random>
#include <utility>

namespace corvane {

long long int_power(long long base, int exponent) {
    if (exponent < 0) return 0;
    unsigned long long result = 1;  // unsigned, so overflow wraps instead of being undefined
    // Two's-complement wrap makes a negative base work too: base -2, exponent 3 multiplies to the
    // unsigned form of -8, which converts back to -8.
    for (int i = 0; i < exponent; ++i) result *= static_cast<unsigned long long>(base);
    return static_cast<long long>(result);
}

std::mt19937& thread_random() {
    thread_local std::mt19937 generator = [] {
        std::random_device source;
        std::seed_seq seed{source(), source(), source(), source()};
        return std::mt19937(seed);
    }();
    return generator;
}

int random_between(std::mt19937& generator, int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(generator);
}

int random_between(int a, int b) { return random_between(thread_random(), a, b); }

std::string random_token(std::size_t length) {
    static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device source;
    // sizeof counts the terminating null, so 37 - 2 gives 35, the index of 'z'.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof DIGITS) - 2);
    std::string token(length, '0');
    for (char& c : token) c = DIGITS[pick(source)];
    return token;
}

}  // namespace corvane
