// The picture list's operations on the album.
#include "engine/picture_list.h"

#include <algorithm>
#include <set>

#include "animations/catalogue.h"
#include "engine_fixture.h"

namespace corvane {
namespace {

using testing::EngineTest;

// Animation codes in album order, used to compare the slots before and after a move.
std::vector<int> codes_of(const Album& album) {
    std::vector<int> codes;
    for (const ImageItem& item : album.pictures) codes.push_back(item.animationIndex);
    return codes;
}

std::vector<std::string> paths_of(const Album& album) {
    std::vector<std::string> paths;
    for (const ImageItem& item : album.pictures) paths.push_back(item.path);
    return paths;
}

// An album of pictures named "0", "1", ... with codes 10, 11, ... and caption texts "c0", "c1", ...
Album numbered_album(int count) {
    Album album;
    for (int i = 0; i < count; ++i) {
        ImageItem item;
        item.path = std::to_string(i);
        item.fileName = item.path;
        item.animationIndex = 10 + i;
        // Names come from the codes, so tests can check that name and code stay paired.
        item.animationName = animation_name_of(10 + i);
        item.caption.text = "c" + std::to_string(i);
        album.pictures.push_back(item);
    }
    return album;
}

TEST_F(EngineTest, NewPicturesGetNoAnimationFirstThenRandomCodesThatDifferFromTheirPredecessor) {
    const std::string path = picture("a.jpg");
    // 200 adds give the random choice many draws in which to show a repeat between neighbours;
    // each add reports its position, the count of pictures before it.
    for (int i = 0; i < 200; ++i) {
        Result<AddedPicture> added = add_picture(*session, path, false, Admission::Recognised);
        ASSERT_TRUE(added.ok()) << added.message();
        EXPECT_EQ(added->position, i);
    }
    const Album& album = session->album;
    // Only the first picture gets ANIM_NONE; every later one must fall in 0 to 92 and differ from
    // the one before.
    EXPECT_EQ(album.pictures[0].animationIndex, ANIM_NONE);
    EXPECT_EQ(album.pictures[0].animationName, "无动画");
    EXPECT_EQ(album.pictures[0].fileName, "a.jpg");
    for (std::size_t i = 1; i < album.pictures.size(); ++i) {
        const ImageItem& item = album.pictures[i];
        EXPECT_GE(item.animationIndex, 0);
        EXPECT_LE(item.animationIndex, 92);
        EXPECT_NE(item.animationIndex, album.pictures[i - 1].animationIndex) << i;
        EXPECT_EQ(item.animationName, animation_name_of(item.animationIndex));
    }
    // A frame of a GIF import never gets an animation.
    Result<AddedPicture> frame = add_picture(*session, path, true, Admission::Recognised);
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(session->album.pictures.back().animationIndex, ANIM_NONE);
}

TEST_F(EngineTest, RefusedPicturesNameTheReasonAndLeaveTheAlbumAlone) {
    std::vector<std::uint8_t> animation;
    {
        // Builds a two-frame GIF in memory, each frame 8 x 8 with a delay of 10, so the file is
        // truly animated.
        MagickWandPtr frames(NewMagickWand());
        for (const char* colour : {"red", "blue"}) {
            MagickWandPtr frame = std::move(wand_new_canvas(8, 8, colour)).value();
            MagickSetImageDelay(frame.get(), 10);
            MagickAddImage(frames.get(), frame.get());
        }
        // The iterator is reset so MagickGetImagesBlob writes every frame from the first.
        MagickResetIterator(frames.get());
        std::size_t size = 0;
        MagickSetFormat(frames.get(), "GIF");
        unsigned char* blob = MagickGetImagesBlob(frames.get(), &size);
        animation.assign(blob, blob + size);
        // The blob is copied into `animation` before MagickRelinquishMemory releases it.
        MagickRelinquishMemory(blob);
    }
    const std::string gif = folder.write("moving.gif", std::string(animation.begin(), animation.end()));
    const std::string text = folder.write("notes.jpg", "just some words");
    // Never written, so reading it fails.
    const std::string missing = folder / "gone.jpg";
    struct Case {
        std::string path;
        ErrorKind kind;
        std::string line;
    };
    // A missing file is an Io error, an animated GIF is Animated and words in a .jpg are Format;
    // each message is the reason, a CRLF, then the path.
    const Case cases[] = {
        {missing, ErrorKind::Io, "图片读取失败:\r\n" + missing},
        {gif, ErrorKind::Animated, "不支持gif动画图片:\r\n" + gif},
        {text, ErrorKind::Format, "无法识别的图片:\r\n" + text},
    };
    for (const Case& c : cases) {
        // Both admission modes must refuse the same way, and no refusal may add to the album.
        for (Admission admission : {Admission::Recognised, Admission::WithThumbnail}) {
            Result<AddedPicture> added = add_picture(*session, c.path, false, admission);
            ASSERT_FALSE(added.ok()) << c.path;
            EXPECT_EQ(added.kind(), c.kind) << c.path;
            EXPECT_EQ(added.message(), c.line);
        }
    }
    EXPECT_TRUE(session->album.pictures.empty());
}

// A BMP header for a picture past the size limits, without its pixels.
std::string oversized_bmp(std::uint32_t width, std::uint32_t height) {
    // Writes a 54-byte header, the 14-byte file header then the 40-byte info header, each field
    // little-endian because `put` emits the low byte first.
    std::string bmp = "BM";
    auto put = [&bmp](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(54, 4), put(0, 4), put(54, 4);                    // file size, reserved, pixel offset
    // Info header size, width, height, one plane and 24 bits per pixel; the dimensions alone
    // exceed the limits, so no pixel data is needed.
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(24, 2);
    for (int field = 0; field < 6; ++field) put(0, 4);    // no compression, sizes and colours unset
    return bmp;
}

// A downloaded file is named by the address it came from, and a picture past
// the size limits says so instead of blaming the file or the system.
TEST_F(EngineTest, RefusalsNameTheDownloadAndSayWhenAPictureIsTooLarge) {
    const std::string text = folder.write("12-00-00-100.jpg", "<html>not found</html>");
    const std::string address = "http://shop.example/p/1.jpg";
    // The file is named like a download, but the refusal names the address it came from instead of
    // the local path.
    Result<Thumbnail> refused = admit_picture(text, Admission::WithThumbnail, "corvane.example", address);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "无法识别的图片:\r\n" + address);

    const std::string huge = folder.write("huge.bmp", oversized_bmp(20000, 20000));
    refused = admit_picture(huge, Admission::WithThumbnail, "corvane.example", address);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.kind(), ErrorKind::Limit);
    // A too-large picture is a Limit error whose message starts with the address and quotes the
    // 20000 x 20000 size.
    EXPECT_TRUE(refused.message().starts_with("图片太大, 无法使用:\r\n" + address + "\r\n")) << refused.message();
    EXPECT_NE(refused.message().find("20000 x 20000"), std::string::npos) << refused.message();
    EXPECT_EQ(refused.message().find("官方网站"), std::string::npos) << refused.message();
}

TEST_F(EngineTest, AdmittedPictureComesWithItsListIcon) {
    Result<AddedPicture> added = add_picture(*session, picture("wide.jpg", "#ff0000", 200, 100), false);
    ASSERT_TRUE(added.ok()) << added.message();
    // A 200 x 100 picture still gets a thumbnail of the fixed list-icon size, with four RGBA bytes
    // per pixel.
    EXPECT_EQ(added->thumbnail.width, THUMB_WIDTH);
    EXPECT_EQ(added->thumbnail.height, THUMB_HEIGHT);
    EXPECT_EQ(added->thumbnail.rgba.size(), static_cast<std::size_t>(THUMB_WIDTH * THUMB_HEIGHT * 4));
}

TEST_F(EngineTest, AFullAlbumTakesNoMorePictures) {
    add_pictures(MAX_PICTURES);
    // At the limit add_picture refuses with Limit and the album size is unchanged.
    Result<AddedPicture> more = add_picture(*session, picture("more.jpg"), false, Admission::Recognised);
    ASSERT_FALSE(more.ok());
    EXPECT_EQ(more.kind(), ErrorKind::Limit);
    EXPECT_EQ(more.message(), "最多可以添加 1000 张图片");
    EXPECT_EQ(session->album.pictures.size(), static_cast<std::size_t>(MAX_PICTURES));

    // Pads past the limit with copies of the last picture; trimming drops the 5 extra and a second
    // trim finds none.
    session->album.pictures.resize(MAX_PICTURES + 5, session->album.pictures.back());
    EXPECT_EQ(trim_pictures_to_limit(session->album), 5);
    EXPECT_EQ(trim_pictures_to_limit(session->album), 0);
    EXPECT_EQ(session->album.pictures.size(), static_cast<std::size_t>(MAX_PICTURES));
}

TEST(PictureList, RemovingSelectedPicturesKeepsTheFirstWithoutAnimation) {
    struct Case {
        int count;
        std::vector<int> selected;
        std::vector<int> removed;  // from the last to the first
        std::vector<std::string> left;
        int firstCode;
    };
    // Duplicates and out-of-range indices are ignored and removed indices come back from last to
    // first; the new first loses its animation only when the old first was removed, and removing
    // everything leaves no first to check.
    const Case cases[] = {
        {4, {0}, {0}, {"1", "2", "3"}, ANIM_NONE},          // the new first loses its animation
        {4, {2, 0, 2}, {2, 0}, {"1", "3"}, ANIM_NONE},      // any order, repeats ignored
        {4, {3, 1}, {3, 1}, {"0", "2"}, 10},                // the first keeps its code
        {3, {0, 1, 2}, {2, 1, 0}, {}, 0},                    // everything
        {3, {-1, 7}, {}, {"0", "1", "2"}, 10},               // nothing that exists
    };
    for (const Case& c : cases) {
        Album album = numbered_album(c.count);
        EXPECT_EQ(remove_selected_pictures(album, c.selected), c.removed);
        EXPECT_EQ(paths_of(album), c.left);
        if (!album.pictures.empty()) {
            EXPECT_EQ(album.pictures[0].animationIndex, c.firstCode);
            EXPECT_EQ(album.pictures[0].animationName, animation_name_of(c.firstCode));
        }
    }
}

TEST(PictureList, MovingAPictureTakesItsCaptionAlongAndLeavesTheAnimationsInPlace) {
    Album album = numbered_album(3);
    const std::vector<int> codes = codes_of(album);
    // move_picture returns the new position; path, file name and caption move with the picture
    // while each slot keeps its animation code, so codes_of is unchanged.
    EXPECT_EQ(move_picture(album, 1, MoveDirection::Left), 0);
    EXPECT_EQ(paths_of(album), (std::vector<std::string>{"1", "0", "2"}));
    EXPECT_EQ(album.pictures[0].caption.text, "c1");
    EXPECT_EQ(album.pictures[0].fileName, "1");
    EXPECT_EQ(codes_of(album), codes);
    EXPECT_EQ(album.pictures[0].animationName, animation_name_of(10));

    EXPECT_EQ(move_picture(album, 1, MoveDirection::Right), 2);
    EXPECT_EQ(paths_of(album), (std::vector<std::string>{"1", "2", "0"}));
    // A move past either end or from a missing index gives a value that tests false and changes
    // nothing.
    EXPECT_FALSE(move_picture(album, 0, MoveDirection::Left));
    EXPECT_FALSE(move_picture(album, 2, MoveDirection::Right));
    EXPECT_FALSE(move_picture(album, 5, MoveDirection::Left));
    EXPECT_EQ(paths_of(album), (std::vector<std::string>{"1", "2", "0"}));
}




}  // namespace
}  // namespace corvane
