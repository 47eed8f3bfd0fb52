#pragma once
// The files a video job makes for the encoder, and their removal. Each job
// works in a folder of its own inside the temporary folder (the encoder's
// working folder), holding the logo copy, links to the music files and the
// named pipe, and writes the video to a partial file beside the target that
// replaces the target only when the video is complete. Everything the job
// made goes with its staging, and also when the program ends abruptly (see
// exit_cleanup.h); what a killed program left is removed by a later job.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dirs.h"
#include "platform/exit_cleanup.h"
#include "support/result.h"
#include "support/language.h"

namespace corvane {

inline constexpr const char* LOGO_COPY_FAILED_MESSAGE = N_("无法创建图标文件的副本");

class JobStaging {
public:
    // Removes the leftovers of jobs whose program has ended, from the
    // temporary folder and beside the target, then makes the job's folder and
    // its empty partial file (created exclusively: no two jobs share one).
    static Result<std::unique_ptr<JobStaging>> create(const std::string& tempDir, const std::string& outputPath);

    // Removes everything it made that was not published.
    ~JobStaging();
    JobStaging(const JobStaging&) = delete;
    JobStaging& operator=(const JobStaging&) = delete;

    // Copies the logo into the folder; fails with LOGO_COPY_FAILED_MESSAGE.
    Status copy_logo(const std::string& logoPath);
    // Links the music files into the folder, in order, under names that
    // cannot break the encoder's list of files.
    Status link_music(const std::vector<std::string>& paths);
    // A new FIFO in the folder; the error's errno is the system's.
    Result<std::string> make_named_pipe();
    // Removes a FIFO made by make_named_pipe.
    void remove_named_pipe(const std::string& path);

    // Replaces the target with the partial file.
    Status publish();

    const std::string& folder() const { return folder_; }
    const std::string& partial_path() const { return partialPath_; }
    const std::string& output_path() const { return outputPath_; }
    const std::string& logo_name() const { return logoName_; }  // empty: no logo
    const std::vector<std::string>& music_names() const { return musicNames_; }

private:
    struct Made {
        std::string path;
        bool folder = false;
        ExitCleanupEntry onExit;
    };

    JobStaging() = default;
    // Keeps `path` for removal with the staging.
    void keep(const std::string& path, bool folder = false);
    // Drops `path` from what the staging removes.
    void forget(const std::string& path);

    std::string folder_;
    std::string outputPath_;
    std::string partialPath_;
    std::string logoName_;
    std::vector<std::string> musicNames_;
    std::vector<Made> made_;  // removed last first
};

// The kinds of entries jobs leave in the temporary folder and beside a
// target, for remove_leftovers (exposed for tests).
std::vector<LeftoverKind> job_leftover_kinds();

}  // namespace corvane
