// Run under a policy.xml of the test's own (MAGICK_CONFIGURE_PATH): the
// library must refuse to start and say why.
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/wand.h"

namespace corvane {
namespace {

TEST(LibraryPolicy, RefusesToStartUnderAPolicyThatWouldBreakTheProgram) {
    const char* expected = std::getenv("CORVANE_EXPECTED_POLICY_ERROR");
    ASSERT_NE(expected, nullptr) << "run through ctest, which sets the policy folder";
    auto started = ImageLibrary::start();
    ASSERT_FALSE(started.ok());
    EXPECT_NE(started.message().find(expected), std::string::npos) << started.message();
    EXPECT_NE(started.message().find("policy.xml"), std::string::npos);
}

}  // namespace
}  // namespace corvane
