/*
 * Derives the names of video files: a proposed default name from the clock or from the first
 * picture, the final .mp4 path, checks of a chosen output, and the hidden partial file written
 * beside the target. partial_video_path builds ".NAME.PID-TOKEN.part", and partial_video_maker
 * reads the PID back from such a name to find leftovers.
 */
#include "video/output_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "support/files.h"
#include "support/text.h"

namespace corvane {

// CurrentTime gives local time formatted as year_month_day_hourminutesecond. FirstPictureName
// gives the first picture's file name without its last extension, so "beach.jpg" gives "beach"; a
// name with no dot is kept whole, because npos takes the entire name. Any other case gives an
// empty string.
std::string proposed_video_name(DefaultNameMode defaultNameMode, const std::vector<ImageItem>& pictures, std::time_t now) {
    if (defaultNameMode == DefaultNameMode::CurrentTime) {
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y_%m_%d_%H%M%S", &local);
        return text;
    }
    if (defaultNameMode == DefaultNameMode::FirstPictureName && !pictures.empty()) {
        std::string_view name = file_name_part(pictures.front().path);
        return std::string(name.substr(0, name.rfind('.')));
    }
    return {};
}

std::string video_output_path(std::string_view chosen) {
    std::string path(chosen);
    // The suffix test ignores case, so "clip.MP4" is kept and "clip" becomes "clip.mp4".
    if (!ends_with_ignore_case(path, ".mp4")) path += ".mp4";
    return path;
}

namespace {

constexpr std::size_t DEFAULT_NAME_MAX = 255;
constexpr std::string_view PARTIAL_END = ".part";

Error usage(std::string text) { return Error{ErrorKind::Usage, std::move(text)}; }

bool is_folder_path(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

Status check_video_output(std::string_view chosen) {
    if (chosen.empty()) return usage("no output file was given");
    if (chosen.back() == '/') return usage("the output \"" + std::string(chosen) + "\" names a folder, not a file");
    const std::string asChosen(chosen);
    const std::string output = video_output_path(chosen);
    // Both the name as given and the name with .mp4 are checked: either "out" or "out.mp4" may be
    // an existing folder.
    for (const std::string& path : {asChosen, output})
        if (is_folder_path(path)) return usage("the output \"" + path + "\" is a folder, not a file");
    std::string folder(folder_part(output));
    if (folder.empty()) folder = ".";
    // The limit applies to the bytes of the last path component. 255 is used when pathconf gives
    // no limit.
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : DEFAULT_NAME_MAX;
    const std::size_t nameLength = file_name_part(output).size();
    if (nameLength > nameMax)
        return usage("the output file name is " + std::to_string(nameLength) + " bytes long; its folder takes names of at most " +
                     std::to_string(nameMax) + " bytes");
    return {};
}

std::string partial_video_path(const std::string& outputPath, pid_t pid, std::string_view token, std::size_t nameMax) {
    const std::string folder(folder_part(outputPath));
    const std::string decoration = "." + std::to_string(pid) + "-" + std::string(token) + std::string(PARTIAL_END);
    // The room is what nameMax leaves after the decoration and the leading dot. For example, with
    // nameMax 255, pid 4321 and token "ab12cd", the decoration ".4321-ab12cd.part" has 17 bytes,
    // which leaves a room of 237.
    const std::size_t room = nameMax > decoration.size() + 1 ? nameMax - decoration.size() - 1 : 0;
    const std::string name(cut_utf8(file_name_part(outputPath), room));
    // A folder of "/" is not followed by a second slash.
    return (folder.empty() ? "" : folder == "/" ? "/" : folder + "/") + "." + name + decoration;
}

std::optional<pid_t> partial_video_maker(std::string_view name) {
    // ".NAME.PID-TOKEN.part"
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(PARTIAL_END)) return std::nullopt;
    name.remove_suffix(PARTIAL_END.size());
    const std::size_t point = name.rfind('.');
    const std::size_t dash = name.rfind('-');
    // For example, ".clip.mp4.4321-ab12cd" gives point before "4321" and dash before "ab12cd".
    // point 0 means that no dot separates a NAME from the PID. A dash before the point belongs to
    // the NAME.
    if (point == 0 || point == std::string_view::npos || dash == std::string_view::npos || dash < point) return std::nullopt;
    const std::string_view digits = name.substr(point + 1, dash - point - 1);
    const std::string_view token = name.substr(dash + 1);
    if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    pid_t pid = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The digits must be parsed whole into a positive pid.
    if (digits.empty() || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

}  // namespace corvane
