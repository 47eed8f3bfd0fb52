/*
 * Checks the project file. project_to_json writes an Album as JSON text in GBK. read_project and
 * load_project_file turn such text back into an Album. project_write and project_is_modified work
 * with files on disk. ProjectReader supplies the read context, with fonts, a video size list,
 * music lengths and unreadable pictures chosen per test, and keeps the warnings of its last read.
 * sample_album sets every member, so round trips show that writing loses nothing. Further tests
 * cover an old file, malformed and out-of-range members, allocations failing inside the JSON
 * library, cutting long texts to their fields, and file errors.
 */
#include "model/project_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "model/gbk_json.h"
#include "model/picture_item.h"
#include "support/encoding.h"
#include "support/files.h"

namespace corvane {
namespace {

// Two fonts, so only caption font indices 0 and 1 are valid.
const FontTable FONTS{{{"黑体", "/fonts/hei.ttc"}, {"宋体", "/fonts/song.ttc"}}};

// Codes 0 to 92 get a name holding their number, and any other code gets the no-animation name;
// reads take names from here, not from the file.
std::string animation_name(int code) { return code >= 0 && code <= 92 ? "动画" + std::to_string(code) : "无动画"; }

// Reads project texts the way Open does, with music lengths and readable
// pictures given by the test.
class ProjectReader {
public:
    // Length in milliseconds and sample rate for one music path.
    struct Measurement {
        float durationMs;
        int sampleRate;
    };
    std::map<std::string, Measurement> music;
    std::vector<std::string> unreadablePictures;
    FontTable fonts = FONTS;
    VideoSizeList sizes;

    // Built on each call, so it sees the current fonts, sizes, music and unreadable pictures. Its
    // lambdas capture this, so the reader must outlive every use of the context.
    ProjectReadContext context() {
        return ProjectReadContext{
            fonts,
            sizes,
            [this](const std::string& path, int* sampleRate) {
                auto it = music.find(path);
                // An unknown path measures 0 without setting the rate; such music is skipped with
                // a warning.
                if (it == music.end()) return 0.f;
                *sampleRate = it->second.sampleRate;
                return it->second.durationMs;
            },
            animation_name,
            [this](const std::string& path) -> Status {
                // A listed path fails with an Io error naming it; every other path is readable.
                for (const std::string& bad : unreadablePictures)
                    if (path == bad) return Error{ErrorKind::Io, "无法读取 " + path};
                return {};
            },
        };
    }

    // `album` starts in the new-project state.
    Status read(std::string_view bytes, Album& album) {
        // Warnings are cleared and the album reset first, so both reflect this text alone, as Open
        // does.
        warnings.clear();
        reset_to_new_project(album);
        return read_project(bytes, album, context(), warnings);
    }

    // The album is returned even after a failure, which the EXPECT has already reported.
    Album read_ok(std::string_view bytes) {
        Album album;
        Status status = read(bytes, album);
        EXPECT_TRUE(status.ok()) << status.message();
        return album;
    }

    std::vector<ProjectWarning> warnings;
};

// A new item from default settings, then given its animation with the matching name, its caption
// position and its text.
ImageItem picture(std::string path, int animation, int location, std::string caption) {
    ImageItem item = new_image_item(std::move(path), ProjectSettings{}, FONTS);
    item.animationIndex = animation;
    item.animationName = animation_name(animation);
    item.caption.position = location;
    item.caption.text = std::move(caption);
    return item;
}

// An album using every member, its texts in Chinese; "誠" is D5 5C in GBK.
Album sample_album(VideoSizeList& sizes) {
    Album album;
    ProjectSettings& s = album.settings;
    s.captionsOn = true;
    s.captionFont = 1;
    s.captionFontSize = 3;
    s.captionColorScheme = 7;
    s.logoOn = true;
    s.logoPath = "/home/用户/标志.png";
    s.logoPosition = 3;
    s.musicOn = false;
    s.fitPauseToMusic = true;
    // add_custom puts 1000x500 into this writer's list only; a reader with its own list must find
    // or add it again.
    s.videoSizeIndex = sizes.add_custom({1000, 500});
    s.videoWidth = 1000;
    s.videoHeight = 500;
    set_pause_index(s, 30);
    album.music.add("/音乐/海边.mp3", 61234.5f, 44100);
    album.music.add("/音乐/b.MP3", 1000.f, 44100);
    // Quotes, a backslash and 誠 make the writer escape text and handle the trail byte of a GBK
    // character.
    album.pictures.push_back(picture("/相册/日落.jpg", 31, 0, "誠实的\"日落\" \\ 旅行"));
    // Animation 99 is outside 0 to 92, so its name is the no-animation one. The file name differs
    // from the last part of the path, so it must be stored, not derived.
    album.pictures.push_back(picture("/相册/b.png", 99, 8, ""));
    album.pictures.back().fileName = "海边";
    // Every caption takes the album-wide style of scheme 7 and 宋体, which a read must rebuild since
    // the file does not store it per picture.
    for (ImageItem& p : album.pictures) {
        p.caption.enabled = 1;
        p.caption.fontName = "宋体";
        p.caption.backgroundColor = CAPTION_COLOR_SCHEMES[7].boxColor;
        p.caption.textColor = CAPTION_COLOR_SCHEMES[7].textColor;
    }
    return album;
}

// Measures each music path of the album as stored, so reading its text keeps every entry with the
// same length and rate.
ProjectReader reader_measuring(const Album& album) {
    ProjectReader reader;
    for (std::size_t i = 0; i < album.music.size(); ++i)
        reader.music[album.music.paths[i]] = {album.music.musicDurations[i], album.music.musicSampleRates[i]};
    return reader;
}

// The written texts cover most members. The other checks cover what the text does not hold
// directly: music measurements, per-picture caption style, and the video size and pause frames set
// while reading.
void expect_same_album(const Album& a, const Album& b) {
    EXPECT_EQ(project_to_json(a).value(), project_to_json(b).value());
    EXPECT_EQ(a.music.musicDurations, b.music.musicDurations);
    EXPECT_EQ(a.music.musicSampleRates, b.music.musicSampleRates);
    ASSERT_EQ(a.pictures.size(), b.pictures.size());
    for (std::size_t i = 0; i < a.pictures.size(); ++i) {
        const CaptionInfo& x = a.pictures[i].caption;
        const CaptionInfo& y = b.pictures[i].caption;
        EXPECT_EQ(x.enabled, y.enabled);
        EXPECT_EQ(x.fontName, y.fontName);
        EXPECT_EQ(x.backgroundColor, y.backgroundColor);
        EXPECT_EQ(x.textColor, y.textColor);
    }
    const ProjectSettings& s = a.settings;
    const ProjectSettings& t = b.settings;
    EXPECT_EQ(s.videoWidth, t.videoWidth);
    EXPECT_EQ(s.videoHeight, t.videoHeight);
    EXPECT_EQ(s.pauseFrames, t.pauseFrames);
}

// A project exactly as the old printer wrote it: GBK bytes, a 0x5C trail
// byte escaped, keys in capitals, no optional members.
const std::string LEGACY_GBK_PROJECT =
    "{\n"
    "\t\"TEXT_WATERMARK\":\t1,\n\t\"text_watermark_font\":\t0,\n\t\"text_watermark_color\":\t0,\n"
    "\t\"Logo\":\t0,\n\t\"logo_path\":\t\"\",\n\t\"logo_location\":\t2,\n\t\"bgsound\":\t1,\n"
    "\t\"bgsound_auto_set_pause_time\":\t0,\n\t\"video_size\":\t\"1280x720\",\n\t\"pause_time\":\t21,\n"
    "\t\"IMGS\":\t[{\n"
    "\t\t\t\"path\":\t\"/\xc8\xd5\xc2\xe4.jpg\",\n"  // /日落.jpg
    "\t\t\t\"animationIndex\":\t5,\n"
    "\t\t\t\"animationName\":\t\"\xba\xda\",\n"
    "\t\t\t\"fileName\":\t\"\xc8\xd5\xc2\xe4\",\n"
    "\t\t\t\"watermark_location\":\t2,\n"
    "\t\t\t\"watermark_text\":\t\"\xd5\x5c\x5c\xca\xb5 \\\\ \xba\xa3\xb1\xdf\"\n"  // 誠实 \ 海边
    "\t\t}]\n"
    "}";

TEST(ProjectFile, WrittenReadAndWrittenAgainIsByteIdentical) {
    ProjectReader writer;
    Album album = sample_album(writer.sizes);
    std::string first = project_to_json(album).value();

    ProjectReader reader = reader_measuring(album);
    Album read = reader.read_ok(first);
    EXPECT_TRUE(reader.warnings.empty());
    // Writing what was read must give the same bytes, so nothing was lost or reformatted.
    EXPECT_EQ(project_to_json(read).value(), first);
    expect_same_album(read, album);
    EXPECT_EQ(read.pictures[0].caption.text, "誠实的\"日落\" \\ 旅行");
    EXPECT_EQ(read.settings.logoPath, "/home/用户/标志.png");

    // On disk it is GBK: the trail byte 0x5C of 誠 escaped as the old printer did.
    EXPECT_FALSE(is_valid_utf8(first));
    EXPECT_NE(first.find("\xd5\\\\\xca\xb5"), std::string::npos);
    EXPECT_NE(first.find("\"pause_time\":\t30,"), std::string::npos);  // whole numbers, formatted
}

// The JSON library's allocations fail once `allowed` of them have been made.
class JsonMemoryRunningOut {
public:
    // The hooks are global to cJSON, so every allocation it makes while this object lives counts
    // against the budget. malloc pairs with the std::free hook.
    explicit JsonMemoryRunningOut(int allowed) {
        left_ = allowed;
        cJSON_Hooks hooks{allocate, std::free};
        cJSON_InitHooks(&hooks);
    }
    // A null argument restores cJSON's default allocator for the tests that follow.
    ~JsonMemoryRunningOut() { cJSON_InitHooks(nullptr); }

private:
    // Post-decrement: with allowed 2 the first two allocations succeed and the third and every
    // later one return null.
    static void* allocate(std::size_t size) { return left_-- > 0 ? std::malloc(size) : nullptr; }
    // Static because the hooks are plain function pointers with no object to reach.
    static inline int left_ = 0;
};

TEST(ProjectFile, MemoryRunningOutAtAnyPointIsAnErrorAndNeverAPartialText) {
    ProjectReader writer;
    const Album album = sample_album(writer.sizes);
    const std::string whole = project_to_json(album).value();
    ProjectReader reader = reader_measuring(album);
    bool written = false, read = false;
    // Raising the budget one allocation at a time makes each allocation in turn the first to fail.
    // Each side stops running once it has succeeded, and the loop ends when both have.
    for (int allowed = 0; !(written && read); ++allowed) {
        SCOPED_TRACE(allowed);
        // Starts as an error and is replaced whenever the write runs.
        Result<std::string> text = Error{ErrorKind::Failed, ""};
        Status readBack;
        Album target;
        {
            // The hooks apply only inside this block, so the checks below allocate normally.
            JsonMemoryRunningOut memory(allowed);
            if (!written) text = project_to_json(album);
            if (!read) readBack = reader.read(whole, target);
        }
        if (!written) {
            written = text.ok();
            // A successful write must be the whole text, never a shortened one.
            if (written) EXPECT_EQ(*text, whole);
            else EXPECT_EQ(text.error().message, JSON_OUT_OF_MEMORY);
        }
        if (!read) {
            read = readBack.ok();
            // The parser cannot tell a lack of memory from a malformed text; the converter can.
            if (!read) {
                // Either message is accepted, since a failed allocation during parsing looks like
                // malformed input.
                EXPECT_TRUE(readBack.message() == JSON_OUT_OF_MEMORY || readBack.message() == PROJECT_FORMAT_WRONG)
                    << readBack.message();
            }
        }
    }
}

TEST(ProjectFile, MembersAreWrittenInTheirOrder) {
    ProjectReader writer;
    JsonTree tree = parse_gbk_json(project_to_json(sample_album(writer.sizes)).value()).value();
    ASSERT_TRUE(tree);
    std::vector<std::string> keys;
    // Top-level keys in document order, walked through cJSON's child and next links.
    for (const cJSON* item = tree.get()->child; item; item = item->next) keys.push_back(item->string);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "text_watermark", "text_watermark_font", "text_watermark_font_size",
                        "text_watermark_color", "logo", "logo_path", "logo_location", "bgsound",
                        "bgsound_auto_set_pause_time", "bgsound_auto_set_image_loop_play", "video_size",
                        "pause_time", "bgsound_items", "imgs"}));
    std::vector<std::string> pictureKeys;
    // The first child of imgs is the first picture object, whose own children are its members.
    for (const cJSON* item = cJSON_GetObjectItem(tree.get(), "imgs")->child->child; item; item = item->next)
        pictureKeys.push_back(item->string);
    EXPECT_EQ(pictureKeys, (std::vector<std::string>{"path", "animationIndex", "animationName", "fileName",
                                                     "watermark_location", "watermark_text"}));
    // The custom size is written as width, x, height.
    EXPECT_EQ(cJSON_GetObjectItem(tree.get(), "video_size")->valuestring, std::string("1000x500"));

    // An empty album still writes an empty video size and both lists, empty.
    Album empty;
    std::string text = project_to_json(empty).value();
    EXPECT_NE(text.find("\"video_size\":\t\"\""), std::string::npos);
    EXPECT_NE(text.find("\"bgsound_items\":\t[]"), std::string::npos);
    EXPECT_NE(text.find("\"imgs\":\t[]"), std::string::npos);
}

TEST(ProjectFile, ImageMotionIsAMemberOnlyWhileOn) {
    ProjectReader writer;
    Album album = sample_album(writer.sizes);
    const std::string still = project_to_json(album).value();
    EXPECT_EQ(still.find("image_motion"), std::string::npos) << "files without motion stay as they were";

    album.settings.imageMotion = true;
    const std::string moving = project_to_json(album).value();
    // When on, image_motion comes right after pause_time, written as 1.
    EXPECT_NE(moving.find("\"pause_time\":\t30,\n\t\"image_motion\":\t1,"), std::string::npos);
    ProjectReader reader = reader_measuring(album);
    Album read = reader.read_ok(moving);
    EXPECT_TRUE(read.settings.imageMotion);
    EXPECT_EQ(project_to_json(read).value(), moving);
    // A file without the member turns motion off; 0 reads as off too.
    EXPECT_FALSE(reader_measuring(album).read_ok(still).settings.imageMotion);
    std::string off = moving;
    // 17 is the length of the member text with its value, so only the 1 becomes 0.
    off.replace(off.find("\"image_motion\":\t1"), 17, "\"image_motion\":\t0");
    EXPECT_FALSE(reader_measuring(album).read_ok(off).settings.imageMotion);
}

TEST(ProjectFile, ReadsALegacyGbkFileWithCapitalKeysAndNoOptionalMembers) {
    ProjectReader reader;
    // The old file has capital keys, so the reader must match keys ignoring case.
    Album album = reader.read_ok(LEGACY_GBK_PROJECT);
    ASSERT_EQ(album.pictures.size(), 1u);
    const ImageItem& p = album.pictures[0];
    EXPECT_EQ(p.path, "/日落.jpg");
    EXPECT_EQ(p.fileName, "日落");
    EXPECT_EQ(p.caption.text, "誠实 \\ 海边");
    EXPECT_EQ(p.animationIndex, 5);
    EXPECT_EQ(p.animationName, "动画5");  // from the catalogue, not the file
    EXPECT_EQ(p.caption.position, 2);
    // The album-wide caption style reaches the picture.
    EXPECT_EQ(p.caption.enabled, 1);
    EXPECT_EQ(p.caption.fontName, "黑体");
    EXPECT_EQ(p.caption.backgroundColor, CAPTION_COLOR_SCHEMES[0].boxColor);
    EXPECT_EQ(p.caption.textColor, CAPTION_COLOR_SCHEMES[0].textColor);
    // Defaults of the optional members.
    EXPECT_EQ(album.settings.captionFontSize, 8);
    EXPECT_FALSE(album.settings.loopPicturesToMusic);
    EXPECT_TRUE(album.music.paths.empty());
    // 1280x720 is found among the presets at index 16.
    EXPECT_EQ(album.settings.videoSizeIndex, 16);
    EXPECT_EQ(album.settings.videoWidth, 1280);
    EXPECT_EQ(album.settings.videoHeight, 720);
    // pause_time 21 gives 50 frames.
    EXPECT_EQ(album.settings.pauseFrames, 50);
}

TEST(ProjectFile, TextWithoutAGbkFormIsKeptAsUtf8) {
    ProjectReader writer;
    Album no_gbk_form = sample_album(writer.sizes);
    // The emoji has no GBK form, so the written text stays UTF-8 throughout.
    no_gbk_form.pictures[1].caption.text = "海边 😀";
    // The only text is 模, whose GBK bytes C4 A3 are also valid UTF-8 (ģ).
    Album reads_as_utf8;
    reads_as_utf8.settings.logoPath = "/模";
    for (const Album* album : {&no_gbk_form, &reads_as_utf8}) {
        std::string text = project_to_json(*album).value();
        // Both texts must be valid UTF-8, and reading and writing them again must give the same
        // text.
        EXPECT_TRUE(is_valid_utf8(text));

        ProjectReader reader = reader_measuring(*album);
        Album read = reader.read_ok(text);
        for (std::size_t i = 0; i < album->pictures.size(); ++i)
            EXPECT_EQ(read.pictures[i].caption.text, album->pictures[i].caption.text);
        EXPECT_EQ(read.settings.logoPath, album->settings.logoPath);
        EXPECT_EQ(project_to_json(read).value(), text);
    }
}

TEST(ProjectFile, MissingRequiredMemberStopsAfterWhatCameBefore) {
    // All ten members a file needs. Removing any one makes the read fail with the format message.
    const char* required[] = {"text_watermark", "text_watermark_font", "text_watermark_color", "logo",
                              "logo_path", "logo_location", "bgsound", "bgsound_auto_set_pause_time",
                              "video_size", "pause_time"};
    ProjectReader writer;
    Album album = sample_album(writer.sizes);
    for (const char* key : required) {
        SCOPED_TRACE(key);
        JsonTree tree = parse_gbk_json(project_to_json(album).value()).value();
        // Each round starts from a freshly parsed copy, so only one member is missing at a time.
        cJSON_DeleteItemFromObject(tree.get(), key);
        ProjectReader reader = reader_measuring(album);
        Album read;
        Status status = reader.read(print_gbk_json(std::move(tree)).value(), read);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.message(), "文件格式不对！");
    }

    // Without pause_time: music and pictures are in, every setting up to the video size applied.
    JsonTree tree = parse_gbk_json(project_to_json(album).value()).value();
    cJSON_DeleteItemFromObject(tree.get(), "pause_time");
    ProjectReader reader = reader_measuring(album);
    Album read;
    EXPECT_FALSE(reader.read(print_gbk_json(std::move(tree)).value(), read).ok());
    EXPECT_EQ(read.music.size(), 2u);
    EXPECT_EQ(read.pictures.size(), 2u);
    EXPECT_EQ(read.pictures[0].caption.fontName, "宋体");
    EXPECT_EQ(read.settings.logoPosition, 3);
    EXPECT_EQ(read.settings.videoWidth, 1000);
    // The reset before reading left 21, and without pause_time nothing replaced it.
    EXPECT_EQ(read.settings.pauseIndex, 21);  // untouched
}

TEST(ProjectFile, MalformedFilesAreRejected) {
    const std::string valid_settings =
        "\"text_watermark\":0,\"text_watermark_font\":0,\"text_watermark_color\":8,\"logo\":0,"
        "\"logo_path\":\"\",\"logo_location\":2,\"bgsound\":1,\"bgsound_auto_set_pause_time\":0,"
        "\"video_size\":\"\",\"pause_time\":21";
    const std::string picture_start = "{\"path\":\"/a.jpg\",\"animationIndex\":1,\"animationName\":\"\",";
    // Cases in order: empty, not JSON, a top-level array, pause_time as text, text_watermark as a
    // boolean, imgs as an object, a number among music paths, a picture without fileName, and a
    // picture whose location is text.
    const std::string cases[] = {
        "",
        "not json",
        "[1, 2]",
        "{" + valid_settings.substr(0, valid_settings.size() - 2) + "\"21\"}",  // pause_time as text
        "{\"text_watermark\":true," + valid_settings.substr(valid_settings.find(',') + 1) + "}",
        "{" + valid_settings + ",\"imgs\":{}}",
        "{" + valid_settings + ",\"bgsound_items\":[\"/a.mp3\", 3]}",
        "{" + valid_settings + ",\"imgs\":[" + picture_start + "\"watermark_location\":4,\"watermark_text\":\"\"}]}",
        "{" + valid_settings + ",\"imgs\":[" + picture_start +
            "\"fileName\":\"a\",\"watermark_location\":\"4\",\"watermark_text\":\"\"}]}",
    };
    ProjectReader reader;
    // The same members without a broken part read, so each case fails only through what it
    // changes.
    reader.read_ok("{" + valid_settings + "}");
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Album album;
        Status status = reader.read(text, album);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.message(), "文件格式不对！");
        EXPECT_TRUE(album.pictures.empty());  // a malformed file adds nothing
    }
}

// Every required member at a valid value, followed by the given members.
std::string project_with(const std::string& members) {
    return "{\"text_watermark\":1,\"text_watermark_font\":0,\"text_watermark_color\":8,\"logo\":0,"
           "\"logo_path\":\"\",\"logo_location\":2,\"bgsound\":1,\"bgsound_auto_set_pause_time\":0,"
           "\"video_size\":\"\",\"pause_time\":21," +
           members + "}";
}

TEST(ProjectFile, IndicesOutsideTheirTablesSelectTheStartEntry) {
    struct Case {
        std::string members;
        int ProjectSettings::*field;
        int expected;
    };
    // Out-of-range values fall back: logo_location 7 or -1 to 2, colour 14 to 8, font size 13 to
    // 8, font 2 to 0 with two fonts, pause_time 38 to 21. The in-range 3 and 0 are kept.
    const Case cases[] = {
        {"\"logo_location\":7", &ProjectSettings::logoPosition, 2},
        {"\"logo_location\":3", &ProjectSettings::logoPosition, 3},
        {"\"logo_location\":-1", &ProjectSettings::logoPosition, 2},
        {"\"text_watermark_color\":14", &ProjectSettings::captionColorScheme, 8},
        {"\"text_watermark_font_size\":13", &ProjectSettings::captionFontSize, 8},
        {"\"text_watermark_font\":2", &ProjectSettings::captionFont, 0},
        {"\"pause_time\":38", &ProjectSettings::pauseIndex, 21},
        {"\"pause_time\":0", &ProjectSettings::pauseIndex, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // Later duplicates are not looked at: the member under test comes first.
        ProjectReader reader;
        // The dummy member gives project_with something to append. Inserting at position 1 puts
        // the member under test straight after the opening brace.
        std::string text = project_with("\"x\":0");
        text.insert(1, c.members + ",");
        Album album = reader.read_ok(text);
        EXPECT_EQ(album.settings.*c.field, c.expected);
    }
    ProjectReader reader;
    Album album = reader.read_ok(project_with("\"pause_time\":0"));
    EXPECT_EQ(album.settings.pauseFrames, 50);  // the first pause_time wins
    album = reader.read_ok("{\"pause_time\":1," + project_with("\"x\":0").substr(1));
    EXPECT_EQ(album.settings.pauseFrames, 3);  // "0.12秒" holds 0.13 s

    album = reader.read_ok(project_with(
        "\"imgs\":[{\"path\":\"/a.jpg\",\"animationIndex\":120,\"animationName\":\"x\","
        "\"fileName\":\"a\",\"watermark_location\":9,\"watermark_text\":\"\"}]"));
    EXPECT_EQ(album.pictures[0].caption.position, 4);
    // The out-of-range index is kept as read; only its name falls back.
    EXPECT_EQ(album.pictures[0].animationIndex, 120);
    EXPECT_EQ(album.pictures[0].animationName, "无动画");
}

TEST(ProjectFile, VideoSizesAreFoundOrAddedBeforeCustom) {
    ProjectReader reader;
    // Preset count before any read, to see how many sizes the reads add.
    int presets = reader.sizes.count();
    auto read_size = [&](const std::string& size) {
        std::string text = project_with("\"x\":0");
        text.insert(1, "\"video_size\":\"" + size + "\",");
        return reader.read_ok(text).settings;
    };

    ProjectSettings s = read_size("1000x500");
    EXPECT_EQ(reader.sizes.count(), presets + 1);
    // A new size goes in just before the custom entry, which stays last.
    EXPECT_EQ(s.videoSizeIndex, reader.sizes.custom_index() - 1);
    EXPECT_EQ(reader.sizes.entries()[static_cast<std::size_t>(s.videoSizeIndex)].label, "1000x500");
    EXPECT_EQ(reader.sizes.entries().back().label, "自定义...");
    EXPECT_EQ(s.videoWidth, 1000);
    EXPECT_EQ(s.videoHeight, 500);
    EXPECT_EQ(read_size("1000x500").videoSizeIndex, s.videoSizeIndex);  // found again, not added
    EXPECT_EQ(reader.sizes.count(), presets + 1);

    s = read_size("480x270");
    // 480x270 is a preset at index 2, so nothing is added.
    EXPECT_EQ(s.videoSizeIndex, 2);
    EXPECT_EQ(s.videoWidth, 480);

    // Sizes no video can have leave the size unchosen, with a warning.
    for (const char* bad : {"abc", "1001x500", "100x100", "4000x2000", "-400x400"}) {
        SCOPED_TRACE(bad);
        // Each refused size gives index 0 at 400x400 and one warning naming the text as written.
        s = read_size(bad);
        EXPECT_EQ(s.videoSizeIndex, 0);
        EXPECT_EQ(s.videoWidth, 400);
        EXPECT_EQ(s.videoHeight, 400);
        ASSERT_EQ(reader.warnings.size(), 1u);
        EXPECT_EQ(reader.warnings[0].kind, ProjectWarning::Kind::VideoSizeRefused);
        EXPECT_EQ(reader.warnings[0].subject, bad);
    }
    // Refused sizes are never added to the list.
    EXPECT_EQ(reader.sizes.count(), presets + 1);
}

TEST(ProjectFile, MusicEntriesAreMeasuredAndFiltered) {
    ProjectReader reader;
    reader.music["/m/one.MP3"] = {2000.f, 44100};
    reader.music["/m/two.mp3"] = {3000.f, 48000};
    reader.music["/m/sound.wav"] = {5000.f, 44100};  // measurable, but not named .mp3
    Album album = reader.read_ok(project_with(
        "\"bgsound_items\":[\"/m/sound.wav\",\"/m/one.MP3\",\"/m/gone.mp3\",\"/m/two.mp3\"]"));
    // Only measurable entries named .mp3 remain, whatever the case of the extension, in file
    // order.
    EXPECT_EQ(album.music.paths, (std::vector<std::string>{"/m/one.MP3", "/m/two.mp3"}));
    EXPECT_EQ(album.music.musicDurations, (std::vector<float>{2000.f, 3000.f}));
    EXPECT_EQ(album.music.musicSampleRates, (std::vector<int>{44100, 48000}));
    // Two warnings, also in file order: the .wav first, then the path that could not be measured.
    ASSERT_EQ(reader.warnings.size(), 2u);
    EXPECT_EQ(reader.warnings[0].subject, "/m/sound.wav");
    EXPECT_EQ(reader.warnings[1].subject, "/m/gone.mp3");
    EXPECT_EQ(reader.warnings[1].kind, ProjectWarning::Kind::MusicSkipped);
}

TEST(ProjectFile, UnreadablePictureIsSkippedWithItsSettings) {
    ProjectReader writer;
    Album album = sample_album(writer.sizes);
    // The unreadable picture sits between the two others, so the one after it must keep its own
    // settings.
    album.pictures.insert(album.pictures.begin() + 1, picture("/相册/gone.jpg", 7, 6, "不见了"));
    ProjectReader reader = reader_measuring(album);
    reader.unreadablePictures = {"/相册/gone.jpg"};
    Album read = reader.read_ok(project_to_json(album).value());
    ASSERT_EQ(read.pictures.size(), 2u);
    EXPECT_EQ(read.pictures[1].path, "/相册/b.png");
    EXPECT_EQ(read.pictures[1].fileName, "海边");
    EXPECT_EQ(read.pictures[1].caption.position, 8);
    EXPECT_EQ(read.pictures[1].animationIndex, 99);
    ASSERT_EQ(reader.warnings.size(), 1u);
    EXPECT_EQ(reader.warnings[0].kind, ProjectWarning::Kind::PictureSkipped);
    EXPECT_EQ(reader.warnings[0].message, "无法读取 /相册/gone.jpg");
}

TEST(ProjectFile, CaptionsCannotBeOnWithoutACaptionFont) {
    ProjectReader reader;
    // With no fonts, captions switched on in the file are turned off, with one warning.
    reader.fonts = FontTable{};
    Album album = reader.read_ok(project_with(
        "\"imgs\":[{\"path\":\"/a.jpg\",\"animationIndex\":1,\"animationName\":\"\","
        "\"fileName\":\"a\",\"watermark_location\":4,\"watermark_text\":\"字\"}]"));
    EXPECT_FALSE(album.settings.captionsOn);
    EXPECT_EQ(album.pictures[0].caption.enabled, 0);
    EXPECT_EQ(album.pictures[0].caption.fontName, "");
    ASSERT_EQ(reader.warnings.size(), 1u);
    EXPECT_EQ(reader.warnings[0].kind, ProjectWarning::Kind::CaptionFontMissing);
}

TEST(ProjectFile, LongTextsAreCutToTheirFieldsOnCharacterBoundaries) {
    std::string chinese_200;
    for (int i = 0; i < 200; ++i) chinese_200 += "字";
    struct Case {
        std::string text;
        std::size_t width;
        std::size_t expected_characters;  // what fits width - 1 GBK bytes
    };
    // The budget is width - 1 bytes, and 字 takes two GBK bytes. With 195 bytes, 97 characters use
    // 194, since a two-byte character cannot take the last byte. A leading one-byte a lets 98
    // characters fill all 195.
    const Case cases[] = {
        {chinese_200, CAPTION_TEXT_WIDTH, 97},        // 194 of 195 bytes
        {"a" + chinese_200, CAPTION_TEXT_WIDTH, 98},  // 1 + 194 bytes
        {std::string(300, 'p'), PATH_WIDTH, 259},
        {"😀😀😀😀😀😀😀😀", ANIMATION_NAME_WIDTH, 7},  // no GBK form: four bytes each
        {"短", CAPTION_TEXT_WIDTH, 1},
    };
    for (const Case& c : cases) {
        std::string cut = cut_to_gbk_width(c.text, c.width);
        std::size_t characters = 0;
        // Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10.
        for (unsigned char b : cut) characters += (b & 0xC0) != 0x80;
        EXPECT_EQ(characters, c.expected_characters) << c.text.substr(0, 12);
        EXPECT_TRUE(is_valid_utf8(cut));
        // The cut must be a prefix of the input.
        EXPECT_EQ(c.text.compare(0, cut.size(), cut), 0);
    }

    ProjectReader reader;
    Album album = reader.read_ok(project_with(
        "\"imgs\":[{\"path\":\"/a.jpg\",\"animationIndex\":1,\"animationName\":\"\","
        "\"fileName\":\"a\",\"watermark_location\":4,\"watermark_text\":\"" + chinese_200 + "\"}]"));
    // Reading a file cuts a caption the same way, to 194 GBK bytes.
    EXPECT_EQ(utf8_to_gbk(album.pictures[0].caption.text).size(), 194u);
}

class ProjectFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps this folder apart from other test processes sharing the temp
        // directory.
        dir_ = std::filesystem::path(testing::TempDir()) / ("project-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // The folder and its contents go after each test.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(ProjectFiles, LoadsWhatWasWritten) {
    ProjectReader writer;
    Album album = sample_album(writer.sizes);
    ASSERT_TRUE(project_write(album, path("相册.dat")).ok());
    // The file holds exactly the text project_to_json gives.
    EXPECT_EQ(*read_file(path("相册.dat"), MAX_PROJECT_FILE_BYTES), project_to_json(album).value());

    ProjectReader reader = reader_measuring(album);
    Album start;
    start.settings.fillColor = "#000000";  // a preference survives the reset
    Result<LoadedProject> loaded = load_project_file(path("相册.dat"), reader.context(), start);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    expect_same_album(loaded->album, album);
    EXPECT_EQ(loaded->album.settings.fillColor, "#000000");
}

TEST_F(ProjectFiles, ReadAndWriteFailuresGiveTheirTexts) {
    ProjectReader reader;
    ASSERT_TRUE(write_file_atomic(path("empty.dat"), "").ok());
    ASSERT_TRUE(write_file_atomic(path("bad.dat"), "{\"imgs\":[]}").ok());
    // A missing file, an empty file and a file lacking required members each give their own
    // message.
    EXPECT_EQ(load_project_file(path("none.dat"), reader.context()).message(), "读取文件时出错, 无法打开文件句柄");
    EXPECT_EQ(load_project_file(path("empty.dat"), reader.context()).message(), "读取文件时出错");
    EXPECT_EQ(load_project_file(path("bad.dat"), reader.context()).message(), "文件格式不对！");

    Album album;
    // The folder does not exist, so opening the output fails.
    Status status = project_write(album, path("no-such-folder/a.dat"));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "写入文件时出错，文件句柄打开出错");
}

TEST_F(ProjectFiles, PathsThatAreNotUtf8AreRefusedNamingTheFileAndNothingIsWritten) {
    const std::string gbkFolder = "/home/u/\xd6\xd0\xce\xc4", latin1Folder = "/home/u/caf\xe9";
    struct Case {
        const char* what;
        std::function<void(Album&)> put;
        std::string named;
    };
    // Each case puts one path that is not UTF-8 into a picture, the music list or the logo.
    const Case cases[] = {
        {"picture", [&](Album& a) { a.pictures.push_back(picture(gbkFolder + "/a.jpg", 1, 4, "")); }, gbkFolder + "/a.jpg"},
        {"music", [&](Album& a) { a.music.add(latin1Folder + "/a.mp3", 1000.f, 44100); }, latin1Folder + "/a.mp3"},
        {"logo", [&](Album& a) { a.settings.logoPath = latin1Folder + "/logo.png"; }, latin1Folder + "/logo.png"},
    };
    // Earlier contents that every refused write must leave in place.
    ASSERT_TRUE(write_file_atomic(path("kept.dat"), "the project of yesterday").ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Album album;
        c.put(album);
        Status written = project_write(album, path("kept.dat"));
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.kind(), ErrorKind::Unsupported);
        // The message is the fixed text, a newline, then the refused path.
        EXPECT_EQ(written.message(), std::string(PATH_NOT_UTF8_MESSAGE) + "\n" + c.named);
        EXPECT_EQ(*read_file(path("kept.dat"), MAX_PROJECT_FILE_BYTES), "the project of yesterday");
    }
}

TEST_F(ProjectFiles, RewritingKeepsTheFilesPermissions) {
    Album album;
    ASSERT_TRUE(project_write(album, path("a.dat")).ok());
    // Narrowed to owner read and write; the rewrite must keep exactly this.
    std::filesystem::permissions(path("a.dat"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(project_write(album, path("a.dat")).ok());
    EXPECT_EQ(std::filesystem::status(path("a.dat")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ProjectFiles, ChangeTest) {
    ProjectReader writer;
    Album album = sample_album(writer.sizes);
    const std::string temp = path("temp");
    const std::string saved = path("saved.dat");

    EXPECT_FALSE(project_is_modified(Album{}, "", temp));  // no pictures
    EXPECT_TRUE(project_is_modified(album, "", temp));      // never saved
    ASSERT_TRUE(project_write(album, saved).ok());
    EXPECT_FALSE(project_is_modified(album, saved, temp));

    Album changed = album;
    changed.pictures[0].caption.text = "新的";
    // Changing a caption's text makes the album differ from the saved file.
    EXPECT_TRUE(project_is_modified(changed, saved, temp));

    Album with_temporary_picture = changed;
    with_temporary_picture.pictures.push_back(picture(temp + "/frame1.png", 99, 4, ""));
    // An album holding a picture from the temp folder reports no change, even with the changed
    // caption.
    EXPECT_FALSE(project_is_modified(with_temporary_picture, saved, temp));

    std::filesystem::remove(saved);
    // Once the saved file is gone, the album counts as changed.
    EXPECT_TRUE(project_is_modified(album, saved, temp));
}

TEST(ProjectReset, KeepsFontSizeAndPreferences) {
    ProjectReader writer;
    Album album = sample_album(writer.sizes);
    album.settings.fillColor = "#000000";
    album.settings.loopAnimationIndex = 5;
    album.settings.defaultNameMode = DefaultNameMode::FirstPictureName;
    reset_to_new_project(album);
    EXPECT_TRUE(album.pictures.empty());
    EXPECT_EQ(album.music.size(), 0u);
    // The caption font size, fill colour, loop animation and default name mode all survive the
    // reset.
    EXPECT_EQ(album.settings.captionFontSize, 3);
    EXPECT_EQ(album.settings.fillColor, "#000000");
    EXPECT_EQ(album.settings.loopAnimationIndex, 5);
    EXPECT_EQ(album.settings.defaultNameMode, DefaultNameMode::FirstPictureName);
    Album expected;
    expected.settings.captionFontSize = 3;
    // Apart from the kept font size, the reset album writes like a new one.
    EXPECT_EQ(project_to_json(album).value(), project_to_json(expected).value());
    // The reset pause gives 50 frames.
    EXPECT_EQ(album.settings.pauseFrames, 50);
}

}  // namespace
}  // namespace corvane
