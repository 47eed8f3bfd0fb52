#pragma once
// Integer helpers and the program's pseudo-random numbers.
#include <cstddef>
#include <random>
#include <string>

namespace corvane {

// base to the power exponent; 0 for a negative exponent, 1 for exponent 0.
// Results beyond 64 bits wrap around.
long long int_power(long long base, int exponent);

// This thread's generator, seeded once from the system's random source when
// the thread first asks. Never shared between threads.
std::mt19937& thread_random();

// A pseudo-random integer from the smaller to the larger bound, both included.
int random_between(std::mt19937& generator, int a, int b);
// The same from this thread's generator.
int random_between(int a, int b);

// `length` characters from [0-9a-z] from the system's random source, for
// names that other processes must not guess or repeat.
std::string random_token(std::size_t length);

}  // namespace corvane
