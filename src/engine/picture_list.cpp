/*
 * Admits picture files to the album and edits its picture list: the limit, removal, trimming and
 * one-place moves. admit_picture first sniffs the file type, then for WithThumbnail makes the
 * thumbnail, turning each refusal into an Error whose message is the report line. add_picture
 * checks MAX_PICTURES, admits with the session's service address and appends through
 * append_picture. The removal, trim and move functions return positions or counts so the caller's
 * list can follow.
 */
#include "engine/picture_list.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "animations/catalogue.h"
#include "engine/session.h"
#include "image/image.h"
#include "image/sniff.h"
#include "model/picture_item.h"
#include "model/tables.h"
#include "support/language.h"
#include "support/numbers.h"

namespace corvane {
namespace {

// A random code from 0 to 92 other than `previous`.
int random_code_after(int previous, std::mt19937& random) {
    // Redraws until the code differs from previous; a previous outside the drawn range ends the
    // loop on the first draw.
    int code;
    do code = random_between(random, RANDOM_ANIMATION_FIRST, RANDOM_ANIMATION_LAST);
    while (code == previous);
    return code;
}

// A report's line in the program's language with the picture's path on the next line.
std::string reported_path(const char* what, const std::string& path) { return translated(what) + std::string("\r\n") + path; }

// Only Animated, Limit and Format failures get a report line, and a Limit line adds the failure's
// own message below the path.
Error thumbnail_refusal(const Error& failure, const std::string& path, const std::string& siteAddress) {
    switch (failure.kind) {
        case ErrorKind::Animated: return Error{ErrorKind::Animated, reported_path(N_("不支持gif动画图片:"), path)};
        case ErrorKind::Limit:
            return Error{ErrorKind::Limit, reported_path(N_("图片太大, 无法使用:"), path) + "\r\n" + failure.message};
        case ErrorKind::Format: {
            std::string line = reported_path(N_("图片读取失败@生成缩略图:"), path);
            // The site line is added only for a non-empty address, so an empty service address
            // gives the plain failure line.
            if (!siteAddress.empty())
                line += "\r\n- - -> " + translated_with(N_("请进入官方网站(%s)联系我们的客服。"), siteAddress) + "\r\n";
            return Error{ErrorKind::Format, line};
        }
        // Any other kind keeps the failure's kind but drops its message.
        default: return Error{failure.kind, {}};  // not reported
    }
}

}  // namespace

std::string picture_limit_text() {
    char text[64];
    // snprintf cuts the text to at most 63 bytes plus the terminator.
    std::snprintf(text, sizeof text, translated("最多可以添加 %d 张图片"), MAX_PICTURES);
    return text;
}

std::string pictures_left_out_text(const std::string& count) {
    return picture_limit_text() + "\n\n" + translated_with(N_("项目中其余的 %s 张图片没有加载。"), count);
}

Result<Thumbnail> admit_picture(const std::string& path, Admission admission, const std::string& siteAddress,
                                const std::string& shownName) {
    const std::string& shown = shownName.empty() ? path : shownName;
    // The sniff decides before any decoding, so an unreadable, animated or unrecognised file is
    // refused without a thumbnail attempt.
    switch (image_sniff_type(path)) {
        case PictureType::Unreadable: return Error{ErrorKind::Io, picture_unreadable_text(shown)};
        case PictureType::Animation: return Error{ErrorKind::Animated, reported_path(N_("不支持gif动画图片:"), shown)};
        case PictureType::Unknown: return Error{ErrorKind::Format, reported_path(N_("无法识别的图片:"), shown)};
        default: break;
    }
    // Recognised admission ends after the sniff and returns an empty Thumbnail.
    if (admission == Admission::Recognised) return Thumbnail{};
    Result<Thumbnail> thumbnail = image_make_thumbnail(path);
    if (!thumbnail) return thumbnail_refusal(thumbnail.error(), shown, siteAddress);
    return thumbnail;
}

int new_picture_code(const Album& album, std::mt19937& random, bool fromGif) {
    if (fromGif || album.pictures.empty()) return ANIM_NONE;
    return random_code_after(album.pictures.back().animationIndex, random);
}

Result<AddedPicture> add_picture(Session& session, const std::string& path, bool fromGif, Admission admission) {
    Album& album = session.album;
    // Checked before admission, so a full album reports the limit rather than a problem with the
    // file; an album of exactly MAX_PICTURES is already full.
    if (album.pictures.size() >= static_cast<std::size_t>(MAX_PICTURES))
        return Error{ErrorKind::Limit, picture_limit_text()};
    Result<Thumbnail> thumbnail = admit_picture(path, admission, session.preferences.serviceBaseUrl);
    if (!thumbnail) return thumbnail.error();
    append_picture(album, session.fonts, path, fromGif, session.random);
    // The new picture is the last one, so its position is the new size minus one.
    return AddedPicture{static_cast<int>(album.pictures.size()) - 1, std::move(thumbnail).value()};
}

std::vector<int> remove_selected_pictures(Album& album, std::vector<int> selected) {
    const int count = static_cast<int>(album.pictures.size());
    // Example: 5 pictures and selected {3, 1, 3, 7, -1}: 7 and -1 are dropped, sorting gives {3,
    // 3, 1}, unique gives {3, 1}, and erasing 3 before 1 keeps position 1 on the same picture.
    std::erase_if(selected, [count](int position) { return position < 0 || position >= count; });
    std::sort(selected.begin(), selected.end(), std::greater<>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (int position : selected) album.pictures.erase(album.pictures.begin() + position);
    // After the descending sort back() is the smallest position; when it is 0, the picture now
    // first gets ANIM_NONE.
    if (!selected.empty() && selected.back() == 0 && !album.pictures.empty()) set_picture_animation(album, 0, ANIM_NONE);
    return selected;
}

void remove_all_pictures(Album& album) { album.pictures.clear(); }

int trim_pictures_to_limit(Album& album) {
    // Example: MAX_PICTURES + 3 pictures gives over 3, and resize drops the last three.
    const int over = static_cast<int>(album.pictures.size()) - MAX_PICTURES;
    if (over <= 0) return 0;
    album.pictures.resize(static_cast<std::size_t>(MAX_PICTURES));
    return over;
}

std::optional<int> move_picture(Album& album, int position, MoveDirection direction) {
    const int target = direction == MoveDirection::Left ? position - 1 : position + 1;
    const int count = static_cast<int>(album.pictures.size());
    // Moving Left from 0 or Right from the last gives an out-of-range target, so nothing changes.
    if (position < 0 || position >= count || target < 0 || target >= count) return std::nullopt;
    ImageItem& from = album.pictures[static_cast<std::size_t>(position)];
    ImageItem& to = album.pictures[static_cast<std::size_t>(target)];
    // Only path, file name and caption are swapped; the animation fields stay at their positions.
    std::swap(from.path, to.path);
    std::swap(from.fileName, to.fileName);
    std::swap(from.caption, to.caption);
    return target;
}

}  // namespace corvane
