#pragma once
// Unsaved work kept aside while the desktop program runs, so that an end it
// did not choose (a signal, the end of the session, a crash) does not lose
// it: the album written as a project file into the user data folder's
// "recovery" folder ("album-PID-TOKEN.dat"), with copies of its temporary
// pictures beside it. The next program to start finds the files of programs
// that have ended and offers them back; files of running programs are never
// touched by another.
#include <map>
#include <string>
#include <vector>

#include "engine/project.h"
#include "engine/session.h"
#include "support/language.h"

namespace corvane {

inline constexpr const char* RECOVERY_QUESTION = N_("上次未保存的相册已找回，是否恢复？");

// Where recovery files live: "<user data folder>/recovery"; empty (none are
// kept) for a session without a user data folder.
std::string recovery_folder(const SessionPaths& paths);

// This program's recovery file.
class RecoveryFile {
public:
    // Keeps its file in `folder`; an empty folder keeps nothing.
    explicit RecoveryFile(std::string folder);
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    // Writes the session's album when it has unsaved changes (project_is_changed),
    // else removes what an earlier call wrote. A temporary picture is copied
    // once, not at every call.
    Status keep(const Session& session);
    // Removes the file and its pictures (the work was saved or given up).
    void discard();
    // Empty until keep() has written the file.
    const std::string& path() const { return written_; }

private:
    std::string folder_;
    std::string path_;     // chosen at the first write
    std::string written_;  // path_ once the file is there
    std::map<std::string, std::string> copies_;  // temporary picture → its copy
};

// The recovery files in `folder` whose programs have ended, oldest first.
std::vector<std::string> find_recoveries(const std::string& folder);

// Opens the recovery file at `path` into the session as an unsaved, untitled
// album (as Open does, warnings in `report`); its pictures move into the
// run's temporary folder and the file goes with its pictures. On failure the
// file stays for a later start.
Status restore_recovery(Session& session, const std::string& path, OpenReport& report);

// Removes the recovery file at `path` and its pictures.
void discard_recovery(const std::string& path);

}  // namespace corvane
