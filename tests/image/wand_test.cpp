/*
 * Checks the helpers around ImageMagick wands: making a plain canvas of a given size and colour,
 * writing a wand to a blob and reading it back through one named coder, starting the library while
 * it already runs, and cloning a wand. The tests rely on the library started by the test
 * environment staying up throughout.
 */
#include "image/wand.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Wand, CanvasHasTheRequestedSizeAndColour) {
    auto canvas = wand_new_canvas(7, 5, "#d4d0c8");
    ASSERT_TRUE(canvas.ok()) << canvas.message();
    EXPECT_EQ(MagickGetImageWidth(canvas->get()), 7u);
    EXPECT_EQ(MagickGetImageHeight(canvas->get()), 5u);
    PixelWandPtr pixel(NewPixelWand());
    MagickGetImagePixelColor(canvas->get(), 3, 2, pixel.get());
    // Channels come back as fractions of one; multiplying by 255 and adding 0.5 before the cast
    // rounds to the nearest byte, so 0xd4 is compared exactly.
    EXPECT_EQ(static_cast<int>(PixelGetRed(pixel.get()) * 255 + 0.5), 0xd4);
    EXPECT_EQ(static_cast<int>(PixelGetBlue(pixel.get()) * 255 + 0.5), 0xc8);
    // A zero width must give an error, not an empty canvas.
    EXPECT_FALSE(wand_new_canvas(0, 5, "#ffffff").ok());
}

TEST(Wand, BlobRoundTripKeepsTheCoderThatWasAskedFor) {
    auto canvas = wand_new_canvas(4, 3, "#ff0000");
    ASSERT_TRUE(canvas.ok());
    auto png = wand_write_blob(canvas->get(), "PNG");
    ASSERT_TRUE(png.ok()) << png.message();

    auto back = wand_read_blob(*png, "PNG");
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(MagickGetImageWidth(back->get()), 4u);

    // PNG bytes handed to the GIF coder must fail rather than be re-detected.
    auto wrong = wand_read_blob(*png, "GIF");
    EXPECT_FALSE(wrong.ok());
    EXPECT_FALSE(wrong.message().empty());
    // An empty blob is refused as well.
    EXPECT_FALSE(wand_read_blob({}, "PNG").ok());
}

TEST(Wand, LibraryStartsOnceAtATime) {
    // The test environment holds the running one, which must survive this.
    auto second = ImageLibrary::start();
    // The refused second start must leave the first library running, which the canvas made next
    // proves.
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(wand_new_canvas(2, 2, "#ffffff").ok());
}

TEST(Wand, CloneIsIndependent) {
    auto canvas = wand_new_canvas(4, 3, "#ffffff");
    ASSERT_TRUE(canvas.ok());
    MagickWandPtr copy = wand_clone(canvas->get());
    // Only the copy is resized; the original must keep its width of 4.
    MagickResizeImage(copy.get(), 2, 2, LanczosFilter, 1.0);
    EXPECT_EQ(MagickGetImageWidth(canvas->get()), 4u);
    EXPECT_EQ(MagickGetImageWidth(copy.get()), 2u);
}

}  // namespace
}  // namespace corvane
