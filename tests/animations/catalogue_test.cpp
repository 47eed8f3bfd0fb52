/*
 * Checks the animation catalogue and its lookups. Its 97 entries must have unique names that map
 * to and from their codes. Codes with no entry fall back to the name code 99 maps from and to the
 * no-animation generator. Each entry has a generator of its own, and the extra parameters follow
 * the video size.
 */
#include "animations/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "animations/animation_run.h"

namespace corvane {
namespace {

// Each name must be new to the set and must round-trip through both lookups, so a duplicate name
// fails at its second entry.
TEST(Catalogue, NinetySevenNamedCodesWithUniqueNames) {
    const auto& entries = animation_catalogue();
    ASSERT_EQ(entries.size(), 97u);
    std::set<std::string> names;
    for (const CatalogueEntry& entry : entries) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(animation_code_of(entry.name), entry.code);
        EXPECT_EQ(animation_name_of(entry.code), entry.name);
    }
    // Codes with no entry, 99 among them, get no entry and all share one fallback name. That name
    // and the separator line both read back as 99.
    for (int code : {93, 94, 99, 100, 150, -1}) {
        EXPECT_EQ(catalogue_entry(code), nullptr);
        EXPECT_EQ(animation_name_of(code), "无动画");
    }
    EXPECT_EQ(animation_code_of("无动画"), 99);
    EXPECT_EQ(animation_code_of("--------------------"), 99);
    EXPECT_STREQ(catalogue_entry(31)->name, "淡入淡出");
    EXPECT_STREQ(catalogue_entry(57)->name, "风车");
}

TEST(Catalogue, ExtraParametersFollowTheVideoSize) {
    struct Case {
        int code, W, H;
        ExtraParams expected;
    };
    // Each case is one code at one video size, for example code 21 gives a step of 40 at 640 x
    // 360. Codes 32 and 57 return only an angle, with zero step and second value.
    const Case cases[] = {
        {21, 640, 360, {40, 0, 0.0}},   {22, 640, 360, {22, 0, 0.0}},  {17, 400, 400, {23, 0, 0.0}},
        {37, 1920, 1080, {60, 0, 0.0}}, {0, 1280, 720, {20, 25, 0.0}}, {31, 400, 400, {6, 0, 0.0}},
        {32, 400, 400, {0, 0, 19.8}},   {57, 400, 400, {0, 0, 5.45}},  {49, 400, 400, {14, 0, 0.0}},
        {95, 400, 400, {0, 0, 0.0}},
    };
    for (const Case& c : cases) {
        ExtraParams params = extra_params_of(*catalogue_entry(c.code), c.W, c.H);
        EXPECT_EQ(params.step, c.expected.step) << c.code;
        EXPECT_EQ(params.second, c.expected.second) << c.code;
        EXPECT_DOUBLE_EQ(params.angle, c.expected.angle) << c.code;
    }
}

// A set of generators catches two codes that share one animation, and no code may fall back to the
// no-animation generator.
TEST(AnimationRun, EveryCatalogueCodeIsDrawnByAnAnimationOfItsOwn) {
    std::set<const AnimationGenerator*> generators;
    for (const CatalogueEntry& entry : animation_catalogue()) {
        ASSERT_NE(entry.generator, nullptr) << entry.code;
        EXPECT_EQ(generator_of(entry.code), entry.generator) << entry.code;
        EXPECT_NE(entry.generator, &no_animation_generator()) << entry.code;
        EXPECT_TRUE(generators.insert(entry.generator).second) << entry.code << " draws another code's animation";
    }
    for (int code : {93, 94, 99, 100, -1}) EXPECT_EQ(generator_of(code), &no_animation_generator()) << code;
}

}  // namespace
}  // namespace corvane
