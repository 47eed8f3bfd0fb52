/*
 * Converts an album to and from its project file, a JSON object of settings, a music list and
 * picture entries, printed and parsed by the gbk_json helpers. Writing builds a cJSON tree through
 * TreeBuilder, which records allocation failures, then writes the text atomically once every path
 * is known to be UTF-8. Reading parses the text and checks member types first. It then loads music
 * and pictures and applies each setting in SETTING_RULES order, so settings that also touch
 * pictures reach the ones just loaded. Problems that do not stop the load become ProjectWarning
 * entries, and load_project_file starts from a reset album.
 */
#include "model/project_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "model/gbk_json.h"
#include "model/picture_item.h"
#include "support/encoding.h"
#include "support/files.h"
#include "support/text.h"

namespace corvane {
namespace {

// ------------------------------------------------------------------ members

const char* const KEY_TEXT_WATERMARK = "text_watermark";
// These strings are the file format: renaming one makes existing projects fail to read, or lose
// that setting if it is optional.
const char* const KEY_FONT = "text_watermark_font";
const char* const KEY_FONT_SIZE = "text_watermark_font_size";
const char* const KEY_COLOR = "text_watermark_color";
const char* const KEY_LOGO = "logo";
const char* const KEY_LOGO_PATH = "logo_path";
const char* const KEY_LOGO_LOCATION = "logo_location";
const char* const KEY_BGSOUND = "bgsound";
const char* const KEY_FIT_PAUSE = "bgsound_auto_set_pause_time";
const char* const KEY_LOOP = "bgsound_auto_set_image_loop_play";
const char* const KEY_VIDEO_SIZE = "video_size";
const char* const KEY_PAUSE_TIME = "pause_time";
// Optional, written only when on, so that albums without motion keep their files as they were.
const char* const KEY_IMAGE_MOTION = "image_motion";
const char* const KEY_MUSIC = "bgsound_items";
const char* const KEY_PICTURES = "imgs";

// Members of each entry in the picture array.
const char* const KEY_PATH = "path";
const char* const KEY_ANIMATION_INDEX = "animationIndex";
const char* const KEY_ANIMATION_NAME = "animationName";
const char* const KEY_FILE_NAME = "fileName";
const char* const KEY_CAPTION_LOCATION = "watermark_location";
const char* const KEY_CAPTION_TEXT = "watermark_text";

// All six are required in every picture entry.
const struct {
    const char* key;
    int type;  // cJSON_Number or cJSON_String
} PICTURE_MEMBERS[] = {
    {KEY_PATH, cJSON_String},           {KEY_ANIMATION_INDEX, cJSON_Number},
    {KEY_ANIMATION_NAME, cJSON_String}, {KEY_FILE_NAME, cJSON_String},
    {KEY_CAPTION_LOCATION, cJSON_Number}, {KEY_CAPTION_TEXT, cJSON_String},
};

// Compares only the low byte, where cJSON keeps the type, so flag bits above it do not matter; a
// null item is false.
bool has_type(const cJSON* item, int type) { return item && (item->type & 0xFF) == type; }

// Looks `key` up without regard to ASCII letter case.
const cJSON* member(const cJSON& object, const char* key) { return cJSON_GetObjectItem(&object, key); }

// Both accessors dereference the member without checking, which is sound only for picture members,
// whose presence and type has_valid_shape has already checked.
int number_of(const cJSON& object, const char* key) { return member(object, key)->valueint; }
std::string_view text_of(const cJSON& object, const char* key) { return member(object, key)->valuestring; }

// ------------------------------------------------------------------ writing

// Builds the file's tree and remembers whether memory ran out on the way: an
// item that could not be made or added is left out, and the tree is not printed.
struct TreeBuilder {
    bool outOfMemory = false;

    // On any failure the item is deleted, since nothing owns it yet, and the flag is set; a null
    // object or array also discards the item.
    void add(cJSON* object, const char* key, cJSON* item) {
        if (item && object && cJSON_AddItemToObject(object, key, item)) return;
        cJSON_Delete(item);
        outOfMemory = true;
    }
    void append(cJSON* array, cJSON* item) {
        if (item && array && cJSON_AddItemToArray(array, item)) return;
        cJSON_Delete(item);
        outOfMemory = true;
    }
    // A failed cJSON_CreateNumber gives null, which add records as running out of memory.
    void number(cJSON* object, const char* key, int value) { add(object, key, cJSON_CreateNumber(value)); }
    void text(cJSON* object, const char* key, const std::string& value) {
        add(object, key, cJSON_CreateString(value.c_str()));
    }
};

// ------------------------------------------------------------------ reading

struct Reading {
    // Bundles the album being filled, the caller's context and the warning list, so each reader
    // and apply function takes one argument.
    Album& album;
    const ProjectReadContext& context;
    std::vector<ProjectWarning>& warnings;
};

// `index` when it selects an entry of a table of `count`, else `fallback`.
int index_or(int index, std::size_t count, int fallback) {
    // index_or(3, 3, 1) gives 1, index_or(-1, 5, 0) gives 0 and index_or(2, 5, 0) gives 2.
    return index >= 0 && static_cast<std::size_t>(index) < count ? index : fallback;
}

// A default-constructed ProjectSettings: its values are those of the member initialisers.
const ProjectSettings START;  // start values, also taken for indices outside their tables

void read_music(Reading& r, const cJSON& list) {
    for (const cJSON* entry = list.child; entry; entry = entry->next) {
        std::string path = entry->valuestring;
        float durationMs = 0.f;
        int sampleRate = 0;
        // Only .mp3 files are measured. Any other file keeps a duration of 0 and is skipped with a
        // warning, as is one whose measurement gives 0 or less.
        if (ends_with_ignore_case(path, ".mp3")) durationMs = r.context.measure_music(path, &sampleRate);
        if (durationMs > 0.f)
            r.album.music.add(path, durationMs, sampleRate);
        else
            r.warnings.push_back({ProjectWarning::Kind::MusicSkipped, path, ""});
    }
}

void read_pictures(Reading& r, const cJSON& list) {
    int overLimit = 0;
    for (const cJSON* entry = list.child; entry; entry = entry->next) {
        // Entries past MAX_PICTURES are counted but not read, then reported as one warning
        // carrying the count as text.
        if (r.album.pictures.size() >= static_cast<std::size_t>(MAX_PICTURES)) {
            ++overLimit;
            continue;
        }
        // The path is cut to PATH_WIDTH before the check, so the shortened path is both checked
        // and stored.
        std::string path = cut_to_gbk_width(text_of(*entry, KEY_PATH), PATH_WIDTH);
        // Without a check_picture callback every picture is accepted.
        if (r.context.check_picture) {
            if (Status accepted = r.context.check_picture(path); !accepted) {
                r.warnings.push_back({ProjectWarning::Kind::PictureSkipped, path, accepted.message()});
                continue;
            }
        }
        // The caption starts from the album's current settings; the apply functions in
        // SETTING_RULES later overwrite its switch, font and colours.
        ImageItem item = new_image_item(path, r.album.settings, r.context.fonts);
        item.fileName = cut_to_gbk_width(text_of(*entry, KEY_FILE_NAME), PATH_WIDTH);
        // A stored position outside CAPTION_POSITION_LABELS becomes NEW_CAPTION_POSITION.
        item.caption.position = index_or(number_of(*entry, KEY_CAPTION_LOCATION), CAPTION_POSITION_LABELS.size(),
                                         NEW_CAPTION_POSITION);
        item.caption.text = cut_to_gbk_width(text_of(*entry, KEY_CAPTION_TEXT), CAPTION_TEXT_WIDTH);
        item.animationIndex = number_of(*entry, KEY_ANIMATION_INDEX);
        // The stored animation name is never read: the name comes from the context for the stored
        // index, which is not range-checked here.
        item.animationName = cut_to_gbk_width(r.context.animation_name(item.animationIndex), ANIMATION_NAME_WIDTH);
        r.album.pictures.push_back(std::move(item));
    }
    if (overLimit > 0) r.warnings.push_back({ProjectWarning::Kind::PicturesOverLimit, std::to_string(overLimit), ""});
}

// Each setting is applied as the user's change of it would be, pictures included.

void apply_caption_switch(Reading& r, int value) {
    // Captions cannot be switched on without a caption font.
    bool on = value != 0 && !r.context.fonts.empty();
    if (value != 0 && !on) r.warnings.push_back({ProjectWarning::Kind::CaptionFontMissing, "", ""});
    r.album.settings.captionsOn = on;
    // Every picture already loaded follows the switch.
    for (ImageItem& picture : r.album.pictures) picture.caption.enabled = on ? 1 : 0;
}

void apply_caption_font(Reading& r, int value) {
    const std::vector<FontEntry>& fonts = r.context.fonts.entries;
    // An out-of-range font falls back to entry 0. With no fonts the index is still 0 and every
    // picture's font name is emptied.
    int index = index_or(value, fonts.size(), 0);
    r.album.settings.captionFont = index;
    std::string name = fonts.empty() ? std::string()
                                     : cut_to_gbk_width(fonts[static_cast<std::size_t>(index)].displayName,
                                                        FONT_NAME_WIDTH);
    for (ImageItem& picture : r.album.pictures) picture.caption.fontName = name;
}

void apply_font_size(Reading& r, int value) {
    // Only the setting changes: no picture caption carries a font size here.
    r.album.settings.captionFontSize = index_or(value, CAPTION_FONT_SIZES.size(), START.captionFontSize);
}

void apply_caption_color(Reading& r, int value) {
    // An index outside the schemes becomes START's scheme, and every loaded picture takes its box
    // and text colours.
    int index = index_or(value, CAPTION_COLOR_SCHEMES.size(), START.captionColorScheme);
    r.album.settings.captionColorScheme = index;
    const CaptionColorScheme& scheme = CAPTION_COLOR_SCHEMES[static_cast<std::size_t>(index)];
    for (ImageItem& picture : r.album.pictures) {
        picture.caption.backgroundColor = scheme.boxColor;
        picture.caption.textColor = scheme.textColor;
    }
}

void apply_logo(Reading& r, int value) { r.album.settings.logoOn = value != 0; }

void apply_logo_path(Reading& r, std::string_view value) {
    r.album.settings.logoPath = cut_to_gbk_width(value, PATH_WIDTH);
}

void apply_logo_location(Reading& r, int value) {
    r.album.settings.logoPosition = index_or(value, LOGO_POSITION_LABELS.size(), START.logoPosition);
}

void apply_music_switch(Reading& r, int value) { r.album.settings.musicOn = value != 0; }
void apply_fit_pause(Reading& r, int value) { r.album.settings.fitPauseToMusic = value != 0; }
void apply_loop(Reading& r, int value) { r.album.settings.loopPicturesToMusic = value != 0; }
void apply_image_motion(Reading& r, int value) { r.album.settings.imageMotion = value != 0; }

void apply_video_size(Reading& r, std::string_view text) {
    // A non-const reference can be bound only because the context's videoSizes is a reference or
    // mutable member; add_custom grows that shared list.
    VideoSizeList& sizes = r.context.videoSizes;
    int index = 0;
    // Empty text selects index 0 and listed text selects its index. A parsable, usable size is
    // added as a custom entry; anything else is warned about and keeps index 0.
    if (!text.empty()) {
        if (std::optional<int> listed = sizes.find(text)) {
            index = *listed;
        } else if (std::optional<VideoSize> size = parse_size_text(text); size && is_usable_video_size(*size)) {
            index = sizes.add_custom(*size);
        } else {
            r.warnings.push_back({ProjectWarning::Kind::VideoSizeRefused, std::string(text), ""});
        }
    }
    // An index with no entry gives UNCHOSEN_VIDEO_SIZE, so width and height are always set
    // together with the index.
    VideoSize size = sizes.size_at(index).value_or(UNCHOSEN_VIDEO_SIZE);
    r.album.settings.videoSizeIndex = index;
    r.album.settings.videoWidth = size.width;
    r.album.settings.videoHeight = size.height;
}

void apply_pause_time(Reading& r, int value) {
    int index = index_or(value, PAUSE_TIMES.size(), START.pauseIndex);
    // Goes through set_pause_index, as reset_to_new_project does, rather than assigning the index
    // directly.
    set_pause_index(r.album.settings, index);
}

// Exactly one of applyNumber and applyText is set per rule; applyText also tells has_valid_shape
// to expect a string.
struct SettingRule {
    const char* key;
    std::optional<int> fallback;  // the value of an optional member that is missing
    void (*applyNumber)(Reading&, int);
    void (*applyText)(Reading&, std::string_view);
};

// In the order in which they are applied.
const SettingRule SETTING_RULES[] = {
    {KEY_TEXT_WATERMARK, std::nullopt, apply_caption_switch, nullptr},
    {KEY_FONT, std::nullopt, apply_caption_font, nullptr},
    {KEY_FONT_SIZE, START.captionFontSize, apply_font_size, nullptr},
    {KEY_COLOR, std::nullopt, apply_caption_color, nullptr},
    {KEY_LOGO, std::nullopt, apply_logo, nullptr},
    {KEY_LOGO_PATH, std::nullopt, nullptr, apply_logo_path},
    {KEY_LOGO_LOCATION, std::nullopt, apply_logo_location, nullptr},
    {KEY_BGSOUND, std::nullopt, apply_music_switch, nullptr},
    {KEY_FIT_PAUSE, std::nullopt, apply_fit_pause, nullptr},
    {KEY_LOOP, 0, apply_loop, nullptr},
    {KEY_VIDEO_SIZE, std::nullopt, nullptr, apply_video_size},
    {KEY_PAUSE_TIME, std::nullopt, apply_pause_time, nullptr},
    {KEY_IMAGE_MOTION, 0, apply_image_motion, nullptr},
};

// Whether every member present has its type, and every picture entry is whole.
bool has_valid_shape(const cJSON& root) {
    // Only types are checked here, before anything is applied; a missing required member is found
    // later in read_project's setting loop.
    if (!cJSON_IsObject(&root)) return false;
    for (const SettingRule& rule : SETTING_RULES) {
        const cJSON* item = member(root, rule.key);
        // Absent members pass here, even required ones.
        if (item && !has_type(item, rule.applyText ? cJSON_String : cJSON_Number)) return false;
    }
    if (const cJSON* music = member(root, KEY_MUSIC)) {
        if (!cJSON_IsArray(music)) return false;
        for (const cJSON* entry = music->child; entry; entry = entry->next)
            if (!cJSON_IsString(entry)) return false;
    }
    if (const cJSON* pictures = member(root, KEY_PICTURES)) {
        if (!cJSON_IsArray(pictures)) return false;
        for (const cJSON* entry = pictures->child; entry; entry = entry->next) {
            if (!cJSON_IsObject(entry)) return false;
            // All six picture members must be present with their types, so number_of and text_of
            // never see null.
            for (const auto& m : PICTURE_MEMBERS)
                if (!has_type(member(*entry, m.key), m.type)) return false;
        }
    }
    return true;
}

Error format_error() { return Error{ErrorKind::Format, translated(PROJECT_FORMAT_WRONG)}; }

Error write_error(const Error& cause) {
    // Out of room or a failing disk is a failed write; anything else means
    // the file could not be created where it was asked for.
    switch (cause.sysErrno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO:
            return Error{ErrorKind::Io, translated(PROJECT_WRITE_FAILED), cause.sysErrno};
        default:
            return Error{ErrorKind::Io, translated(PROJECT_CREATE_FAILED), cause.sysErrno};
    }
}

}  // namespace

// The settings are written in the order of SETTING_RULES, and every member the reader requires is
// always written.
Result<std::string> project_to_json(const Album& album) {
    const ProjectSettings& s = album.settings;
    TreeBuilder build;
    JsonTree root(cJSON_CreateObject());
    if (!root) return Error{ErrorKind::Limit, JSON_OUT_OF_MEMORY};
    cJSON* top = root.get();
    build.number(top, KEY_TEXT_WATERMARK, s.captionsOn ? 1 : 0);
    build.number(top, KEY_FONT, s.captionFont);
    build.number(top, KEY_FONT_SIZE, s.captionFontSize);
    build.number(top, KEY_COLOR, s.captionColorScheme);
    build.number(top, KEY_LOGO, s.logoOn ? 1 : 0);
    build.text(top, KEY_LOGO_PATH, s.logoPath);
    build.number(top, KEY_LOGO_LOCATION, s.logoPosition);
    build.number(top, KEY_BGSOUND, s.musicOn ? 1 : 0);
    build.number(top, KEY_FIT_PAUSE, s.fitPauseToMusic ? 1 : 0);
    build.number(top, KEY_LOOP, s.loopPicturesToMusic ? 1 : 0);
    // Index 0 is written as empty text, which apply_video_size reads back as index 0. Any other
    // size is written as its size text, not its index, so reading finds it in the list or adds it
    // again.
    build.text(top, KEY_VIDEO_SIZE,
               s.videoSizeIndex == 0 ? std::string() : size_text_of({s.videoWidth, s.videoHeight}));
    build.number(top, KEY_PAUSE_TIME, s.pauseIndex);
    if (s.imageMotion) build.number(top, KEY_IMAGE_MOTION, 1);

    // Each list is filled before it joins the tree, which then owns it.
    cJSON* music = cJSON_CreateArray();
    // If the array could not be made, every append and the final add fail, and each records
    // running out of memory.
    for (const std::string& path : album.music.paths) build.append(music, cJSON_CreateString(path.c_str()));
    build.add(top, KEY_MUSIC, music);

    cJSON* pictures = cJSON_CreateArray();
    for (const ImageItem& picture : album.pictures) {
        // A null entry makes each of its member adds fail, and the append then records it too.
        cJSON* entry = cJSON_CreateObject();
        build.text(entry, KEY_PATH, picture.path);
        build.number(entry, KEY_ANIMATION_INDEX, picture.animationIndex);
        build.text(entry, KEY_ANIMATION_NAME, picture.animationName);
        build.text(entry, KEY_FILE_NAME, picture.fileName);
        build.number(entry, KEY_CAPTION_LOCATION, picture.caption.position);
        build.text(entry, KEY_CAPTION_TEXT, picture.caption.text);
        build.append(pictures, entry);
    }
    build.add(top, KEY_PICTURES, pictures);
    // Checked once the whole tree is built; root frees the tree on this return.
    if (build.outOfMemory) return Error{ErrorKind::Limit, JSON_OUT_OF_MEMORY};
    return print_gbk_json(std::move(root));
}

// Settings are reset to START one by one: captionFontSize, and any member not listed, keeps its
// current value.
void reset_to_new_project(Album& album) {
    album.pictures.clear();
    album.music.clear();
    ProjectSettings& s = album.settings;
    s.captionsOn = START.captionsOn;
    s.captionFont = START.captionFont;
    s.captionColorScheme = START.captionColorScheme;
    s.logoOn = START.logoOn;
    s.logoPath.clear();
    s.logoPosition = START.logoPosition;
    s.musicOn = START.musicOn;
    s.fitPauseToMusic = START.fitPauseToMusic;
    s.loopPicturesToMusic = START.loopPicturesToMusic;
    s.videoSizeIndex = START.videoSizeIndex;
    s.videoWidth = START.videoWidth;
    s.videoHeight = START.videoHeight;
    set_pause_index(s, START.pauseIndex);
    s.imageMotion = START.imageMotion;
}

Status read_project(std::string_view bytes, Album& album, const ProjectReadContext& context,
                    std::vector<ProjectWarning>& warnings) {
    Result<JsonTree> tree = parse_gbk_json(bytes);
    // Parse errors other than format errors are passed on as they are; a format error or a bad
    // shape both become the translated format error.
    if (!tree && tree.kind() != ErrorKind::Format) return tree.error();
    if (!tree || !has_valid_shape(*tree->get())) return format_error();
    const cJSON& root = *tree->get();
    Reading reading{album, context, warnings};

    // Music and pictures come before the settings, so the caption rules reach every loaded
    // picture.
    if (const cJSON* music = member(root, KEY_MUSIC)) read_music(reading, *music);
    if (const cJSON* pictures = member(root, KEY_PICTURES)) read_pictures(reading, *pictures);

    for (const SettingRule& rule : SETTING_RULES) {
        const cJSON* item = member(root, rule.key);
        // A missing required member stops reading with a format error, but the music and pictures
        // already added stay in the album.
        if (!item && !rule.fallback) return format_error();
        // A text rule always finds its item here, since no text rule has a fallback and the loop
        // has returned for a missing one.
        if (rule.applyText)
            rule.applyText(reading, item->valuestring);
        else
            rule.applyNumber(reading, item ? item->valueint : *rule.fallback);
    }
    return {};
}

Result<std::string> read_project_bytes(const std::string& path) {
    Result<std::string> bytes = read_file(path, MAX_PROJECT_FILE_BYTES);
    if (!bytes) return Error{bytes.kind(), translated(PROJECT_OPEN_FAILED), bytes.error().sysErrno};
    // An empty file is treated as a format error, not as an empty project.
    if (bytes->empty()) return Error{ErrorKind::Format, translated(PROJECT_READ_FAILED)};
    return bytes;
}

Result<LoadedProject> load_project_file(const std::string& path, const ProjectReadContext& context,
                                        Album start) {
    Result<std::string> bytes = read_project_bytes(path);
    if (!bytes) return bytes.error();

    // The caller's album is moved in and reset, so members that reset_to_new_project leaves alone
    // carry over into the loaded project.
    LoadedProject loaded{std::move(start), {}};
    reset_to_new_project(loaded.album);
    // On failure the partly filled album is discarded together with loaded.
    if (Status read = read_project(*bytes, loaded.album, context, loaded.warnings); !read) return read.error();
    return loaded;
}

namespace {

// A path whose bytes are not UTF-8 (a folder named in GBK or Latin-1) cannot
// be written: the project file would give another path back.
Status check_paths_storable(const Album& album) {
    auto refuse = [](const std::string& path) {
        return Error{ErrorKind::Unsupported, std::string(translated(PATH_NOT_UTF8_MESSAGE)) + "\n" + path};
    };
    for (const ImageItem& picture : album.pictures)
        if (!is_valid_utf8(picture.path)) return refuse(picture.path);
    for (const std::string& music : album.music.paths)
        if (!is_valid_utf8(music)) return refuse(music);
    if (!is_valid_utf8(album.settings.logoPath)) return refuse(album.settings.logoPath);
    return {};
}

}  // namespace

Status project_write(const Album& album, const std::string& path) {
    if (Status storable = check_paths_storable(album); !storable) return storable;
    // A project written again keeps the permissions the user gave it.
    unsigned mode = 0644;
    struct stat existing{};
    // Only an existing regular file passes on its permission bits, masked to 07777; a missing file
    // or a non-regular one gets 0644.
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) mode = existing.st_mode & 07777;
    Result<std::string> text = project_to_json(album);
    // The cause's message follows PROJECT_WRITE_FAILED after a full-width colon, and the error
    // keeps the cause's kind.
    if (!text) return Error{text.kind(), std::string(PROJECT_WRITE_FAILED) + "：" + text.message()};
    // write_error replaces the message according to the cause's errno.
    if (Status written = write_file_atomic(path, *text, mode); !written) return write_error(written.error());
    return {};
}

bool project_is_modified(const Album& album, const std::string& projectPath, const std::string& tempDir) {
    // An album with no pictures never counts as modified, even when its music or settings changed.
    if (album.pictures.empty()) return false;
    // Pictures in the temporary folder are deleted at exit: such an album cannot be saved.
    if (!tempDir.empty() && std::any_of(album.pictures.begin(), album.pictures.end(), [&](const ImageItem& p) {
            // A substring test, so tempDir anywhere in the path counts.
            return p.path.find(tempDir) != std::string::npos;
        }))
        return false;
    // Never saved: any album with pictures counts as modified.
    if (projectPath.empty()) return true;
    Result<std::string> saved = read_file(projectPath, MAX_PROJECT_FILE_BYTES);
    // An album whose text cannot be made for want of memory counts as changed, so it is offered for saving.
    Result<std::string> text = project_to_json(album);
    // A saved file that cannot be read also counts as modified; otherwise the saved bytes are
    // compared exactly with the text project_to_json would write.
    return !saved || !text || *saved != *text;
}

}  // namespace corvane
