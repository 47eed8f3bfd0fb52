#pragma once
// Integer helpers and the program's pseudo-random numbers.
#include <cstddef>
#include <string>

namespace corvane {

// base to the power exponent; 0 for a negative exponent, 1 for exponent 0.
// Results beyond 64 bits wrap around.
long long int_power(long long base, int exponent);

// A pseudo-random integer from the smaller to the larger bound, both
// included. Each thread draws from a generator of its own, seeded once from
// the system's random source.
int random_between(int a, int b);

// `length` characters from [0-9a-z] from the system's random source, for
// names that other processes must not guess or repeat.
std::string random_token(std::size_t length);

}  // namespace corvane
