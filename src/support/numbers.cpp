#include "support/numbers.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace corvane {

long long int_power(long long base, int exponent) {
    if (exponent < 0) return 0;
    unsigned long long result = 1;  // unsigned, so overflow wraps instead of being undefined
    for (int i = 0; i < exponent; ++i) result *= static_cast<unsigned long long>(base);
    return static_cast<long long>(result);
}

void seed_random() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

int random_between(int a, int b) {
    if (a > b) std::swap(a, b);
    long long range = static_cast<long long>(b) - a + 1;
    return static_cast<int>(a + std::rand() % range);
}

}  // namespace corvane
