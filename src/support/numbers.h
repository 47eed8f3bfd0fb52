#pragma once
// Integer helpers and the program's pseudo-random numbers.

namespace corvane {

// base to the power exponent; 0 for a negative exponent, 1 for exponent 0.
// Results beyond 64 bits wrap around.
long long int_power(long long base, int exponent);

// Seeds the generator with the current time.
void seed_random();

// A pseudo-random integer from the smaller to the larger bound, both included.
int random_between(int a, int b);

}  // namespace corvane
