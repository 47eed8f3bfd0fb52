// Starts ImageMagick once for the whole test program, with the program's limits.
#include <gtest/gtest.h>

#include <optional>

#include "image/wand.h"

namespace {

class ImageLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        auto started = corvane::ImageLibrary::start();
        ASSERT_TRUE(started.ok()) << started.message();
        library_.emplace(std::move(started).value());
    }
    void TearDown() override { library_.reset(); }

private:
    std::optional<corvane::ImageLibrary> library_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ImageLibraryEnvironment);

}  // namespace
