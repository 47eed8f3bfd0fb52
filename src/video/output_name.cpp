#include "video/output_name.h"

#include <sys/stat.h>

#include "support/files.h"
#include "support/numbers.h"
#include "support/text.h"

namespace corvane {

std::string proposed_video_name(int defaultNameMode, const std::vector<ImageItem>& pictures, std::time_t now) {
    if (defaultNameMode == 1) {
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y_%m_%d_%H%M%S", &local);
        return text;
    }
    if (defaultNameMode == 2 && !pictures.empty()) {
        std::string_view name = file_name_part(pictures.front().path);
        return std::string(name.substr(0, name.rfind('.')));
    }
    return {};
}

std::string video_output_path(std::string_view chosen) {
    std::string path(chosen);
    if (!ends_with_ignore_case(path, ".mp4")) path += ".mp4";
    return path;
}

std::string partial_video_path(const std::string& outputPath) {
    const std::string folder(folder_part(outputPath));
    const std::string prefix = (folder.empty() ? "" : folder == "/" ? "/" : folder + "/") + "." +
                               std::string(file_name_part(outputPath)) + ".";
    for (;;) {
        std::string candidate = prefix + std::to_string(random_between(10000, 99999)) + ".part.mp4";
        struct stat existing;
        if (::lstat(candidate.c_str(), &existing) != 0) return candidate;
    }
}

}  // namespace corvane
