#pragma once
// The folder of one running program inside the private temporary folder,
// "run-PID-TOKEN": the pictures it downloads or takes from GIF files and the
// folders of its video jobs live there, so that no other program touches
// them. It goes with everything in it when the program ends; the folders of
// programs that ended without removing theirs (killed, or the machine went
// down) are removed by the next program to start.
#include <memory>
#include <string>
#include <vector>

#include "platform/dirs.h"
#include "platform/exit_cleanup.h"
#include "support/result.h"

namespace corvane {

class RunFolder {
public:
    // Removes the run folders of ended programs from `privateTemp`, then
    // makes this program's own.
    static Result<std::unique_ptr<RunFolder>> create(const std::string& privateTemp);

    // Removes the folder and everything in it.
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    explicit RunFolder(std::string path);

    std::string path_;
    ExitCleanupEntry onExit_;  // an abrupt end removes it once it is empty
};

// The kind of entry a run folder is, for remove_leftovers (exposed for tests).
LeftoverKind run_folder_leftover_kind();

}  // namespace corvane
