/*
 * Keeps one recovery file for this program and finds those left by programs that have ended.
 * RecoveryFile::keep writes a copy of the session's album, with its temporary pictures beside it,
 * under a name chosen once from the process id and a random token; discard removes what was
 * written. find_recoveries filters the folder's entries by name, type, owner and whether their
 * maker has ended, and restore_recovery opens one as an untitled album before deleting it.
 */
#include "engine/recovery.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/temporary_pictures.h"
#include "model/project_file.h"
#include "platform/dirs.h"
#include "support/files.h"
#include "support/numbers.h"
#include "support/text.h"

namespace corvane {
namespace {

constexpr std::string_view RECOVERY_PREFIX = "album-";
constexpr std::string_view RECOVERY_SUFFIX = ".dat";

}  // namespace

std::string recovery_folder(const SessionPaths& paths) {
    return paths.dataDir.empty() ? std::string() : paths.dataDir + "/recovery";
}

RecoveryFile::RecoveryFile(std::string folder) : folder_(std::move(folder)) {}

Status RecoveryFile::keep(const Session& session) {
    if (folder_.empty()) return {};
    if (!project_is_changed(session)) {
        discard();
        return {};
    }
    if (path_.empty()) {
        if (Status made = make_folders(folder_, 0700); !made) return made;
        // The name is fixed at the first write, so later calls overwrite the same file. The pid in
        // it is what find_recoveries reads back to tell whether its maker still runs.
        path_ = folder_ + "/" + std::string(RECOVERY_PREFIX) + std::to_string(::getpid()) + "-" + random_token(6) +
                std::string(RECOVERY_SUFFIX);
    }
    // keep_temporary_pictures gets a copy, so the session's album stays as it was, while copies_
    // remembers pictures already copied.
    Album album = session.album;
    if (Status kept = keep_temporary_pictures(album, path_, session.paths.tempDir, &copies_); !kept) return kept;
    if (Status written = project_write(album, path_); !written) return written;
    written_ = path_;
    return {};
}

void RecoveryFile::discard() {
    if (written_.empty()) return;
    discard_recovery(written_);
    written_.clear();
    copies_.clear();
}

std::vector<std::string> find_recoveries(const std::string& folder) {
    std::vector<std::pair<std::time_t, std::string>> found;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::string name = entry.path().filename().string();
        const std::optional<pid_t> maker =
            name.ends_with(RECOVERY_SUFFIX) ? maker_in_name(name, RECOVERY_PREFIX) : std::nullopt;
        struct stat info{};
        const std::string path = entry.path().string();
        // lstat leaves out symbolic links; only regular files owned by this effective user count.
        if (!maker || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (maker_has_ended(*maker, info)) found.emplace_back(info.st_mtime, path);
    }
    // Pairs sort by modification time first, so the oldest come first; equal times fall back to
    // the path.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [time, path] : found) paths.push_back(std::move(path));
    return paths;
}

Status restore_recovery(Session& session, const std::string& path, OpenReport& report) {
    if (Status opened = project_open(session, path, report, Admission::Recognised); !opened) return opened;
    // Its pictures become this run's temporary pictures, which a save keeps beside the project.
    if (Status moved = copy_pictures_between(session.album, kept_pictures_folder(path), session.paths.tempDir);
        !moved)
        return moved;
    // Cleared after the open so that a save asks for a name. The file is removed only once both
    // earlier steps succeeded.
    session.project = ProjectState{};
    discard_recovery(path);
    return {};
}

void discard_recovery(const std::string& path) {
    ::unlink(path.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(kept_pictures_folder(path), ignored);
}

}  // namespace corvane
