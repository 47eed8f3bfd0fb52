// A JPEG file cut short is a damaged picture, although the image library
// decodes it (with its missing part grey) and reports nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "image/image.h"
#include "image/sniff.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool reaches_end(const Bytes& bytes) { return jpeg_reaches_its_end(PictureBytes(bytes)); }

// `jpeg` with an APP1 segment after its start marker holding a small JPEG of
// its own, end marker included, as cameras store a thumbnail.
Bytes with_thumbnail(const Bytes& jpeg, const Bytes& thumbnail) {
    const std::size_t length = thumbnail.size() + 2;
    Bytes segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), thumbnail.begin(), thumbnail.end());
    Bytes result(jpeg.begin(), jpeg.begin() + 2);
    result.insert(result.end(), segment.begin(), segment.end());
    result.insert(result.end(), jpeg.begin() + 2, jpeg.end());
    return result;
}

Bytes cut(const Bytes& bytes, std::size_t keep) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(keep)); }

TEST(DamagedJpeg, FilesCutShortAreToldFromWholeOnes) {
    MagickWandPtr noise = test::make_picture(320, 240, "white");
    ASSERT_EQ(MagickAddNoiseImage(noise.get(), GaussianNoise), MagickTrue);  // data well past the headers
    const Bytes whole = test::encode(noise.get(), "JPEG");
    const Bytes thumbnail = test::encode_picture("JPEG", 16, 16, "red");
    const Bytes camera = with_thumbnail(whole, thumbnail);
    Bytes trailing = whole;
    trailing.insert(trailing.end(), {'t', 'r', 'a', 'i', 'l'});

    EXPECT_TRUE(reaches_end(whole));
    EXPECT_TRUE(reaches_end(camera));
    EXPECT_TRUE(reaches_end(trailing));
    EXPECT_FALSE(reaches_end(cut(whole, whole.size() / 2)));
    EXPECT_FALSE(reaches_end(cut(whole, whole.size() - 2)));
    EXPECT_FALSE(reaches_end(cut(camera, camera.size() / 2)));  // the thumbnail's end marker does not count
    EXPECT_FALSE(reaches_end(cut(whole, 3)));

    Result<MagickWandPtr> read = image_read_file(test::write_temp("half.jpg", cut(whole, whole.size() / 2)));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.kind(), ErrorKind::Format);
    EXPECT_TRUE(image_read_file(test::write_temp("camera.jpg", camera)).ok());
}

}  // namespace
}  // namespace corvane
