/*
 * Checks the number helpers and the system description by their results alone. It covers exact
 * integer powers, including zero and negative exponents, and random draws that reach both ends of
 * a range given in either order. It also checks that threads get different random numbers, that
 * tokens are six lower-case digits or letters without repeats, and that the processor count
 * matches the last field of the description.
 */
#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "support/numbers.h"
#include "support/system_info.h"

namespace corvane {
namespace {

TEST(Numbers, IntPower) {
    struct Case {
        long long base;
        int exponent;
        long long power;
    };
    // The cases expect 0 for a negative exponent and 1 for 0^0. 10^18 is the largest power of ten
    // below the long long maximum of about 9.2e18.
    for (Case c : {Case{2, 10, 1024}, Case{10, 0, 1}, Case{0, 0, 1}, Case{7, -1, 0}, Case{-3, 3, -27},
                   Case{10, 18, 1000000000000000000LL}}) {
        EXPECT_EQ(int_power(c.base, c.exponent), c.power) << c.base << "^" << c.exponent;
    }
    (void)int_power(10, 40);  // wraps instead of overflowing (the sanitizer build checks this)
}

TEST(Numbers, RandomBetweenCoversBothBoundsInEitherOrder) {
    std::set<int> seen;
    // Each of the 93 values stays unseen in 20000 draws with a chance of about (92/93)^20000, near
    // e^-216, so requiring every value to appear is not flaky.
    for (int i = 0; i < 20000; ++i) {
        int value = random_between(92, 0);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 92);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 93u);
    EXPECT_EQ(random_between(5, 5), 5);
    int wide = random_between(INT_MAX, INT_MIN);  // the range size does not overflow
    (void)wide;
}

// Threads started together draw different numbers: nothing is seeded from the clock.
TEST(Numbers, ThreadsDrawDifferentNumbersAndTokensDoNotRepeat) {
    std::vector<int> first(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own element, captured by reference, and join makes the writes
    // visible before the set is built. All eight draws would have to be equal out of 2^30+1 values
    // for the check to fail.
    for (int& value : first) threads.emplace_back([&value] { value = random_between(0, 1 << 30); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u);

    std::set<std::string> tokens;
    for (int i = 0; i < 1000; ++i) {
        const std::string token = random_token(6);
        ASSERT_TRUE(std::regex_match(token, std::regex("[0-9a-z]{6}"))) << token;
        tokens.insert(token);
    }
    EXPECT_EQ(tokens.size(), 1000u);
}

TEST(SystemInfo, DescribesTheProcessors) {
    EXPECT_GE(processor_count(), 1);
    std::string description = system_description();
    EXPECT_TRUE(std::regex_match(description, std::regex("[0-9]+-[0-9]+-[0-9]+-[0-9]+"))) << description;
    // rfind finds the last dash, so the fourth field must be exactly the processor count in
    // decimal.
    EXPECT_EQ(description.substr(description.rfind('-') + 1), std::to_string(processor_count()));
}

}  // namespace
}  // namespace corvane
