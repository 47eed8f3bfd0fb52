/*
 * Checks that UniqueHandle calls its release function exactly once per owned handle. The calls are
 * recorded in a global vector that each test clears first.
 */
#include "support/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> released;
void record_release(int handle) { released.push_back(handle); }
using Owned = corvane::UniqueHandle<int, record_release, -1>;

TEST(UniqueHandle, ReleasesOnceWhateverPathTheOwnershipTakes) {
    released.clear();
    {
        Owned a(3);
        Owned b(std::move(a));
        EXPECT_FALSE(a);
        Owned c(5);
        c = std::move(b);  // 5 released here, 3 moves into c
        EXPECT_EQ(released, std::vector<int>{5});
        int raw = Owned(7).release();  // given up, never released
        EXPECT_EQ(raw, 7);
    }
    // Only c still owns a handle at the end of the scope, so 3 is released last. a and b were
    // emptied by moves, and 7 had already been given up.
    EXPECT_EQ(released, (std::vector<int>{5, 3}));
}

TEST(UniqueHandle, ZeroIsAValidHandleWhenNullIsMinusOne) {
    released.clear();
    { Owned zero(0); EXPECT_TRUE(zero); }
    EXPECT_EQ(released, std::vector<int>{0});
}

}  // namespace
