/*
 * Makes this process's private run folder, first clearing leftovers of ended processes, and
 * removes it with its contents on destruction.
 */
#include "platform/run_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/numbers.h"

namespace corvane {
namespace {

constexpr std::string_view RUN_FOLDER_PREFIX = "run-";
// Names drawn before giving up on a free one (a clash needs the same process id and token).
constexpr int NAME_DRAWS = 16;

}  // namespace

LeftoverKind run_folder_leftover_kind() {
    LeftoverKind kind;
    kind.maker = [](std::string_view name, const struct stat& info) -> std::optional<pid_t> {
        return S_ISDIR(info.st_mode) ? maker_in_name(name, RUN_FOLDER_PREFIX) : std::nullopt;
    };
    kind.whole = true;
    return kind;
}

Result<std::unique_ptr<RunFolder>> RunFolder::create(const std::string& privateTemp) {
    remove_leftovers(privateTemp, {run_folder_leftover_kind()});
    // With process id 4242 the stem is privateTemp/run-4242-, and each draw appends a
    // six-character token.
    const std::string stem = privateTemp + "/" + std::string(RUN_FOLDER_PREFIX) + std::to_string(::getpid()) + "-";
    for (int draw = 0;; ++draw) {
        std::string path = stem + random_token(6);
        if (::mkdir(path.c_str(), 0700) == 0) return std::unique_ptr<RunFolder>(new RunFolder(std::move(path)));
        // Draws 0 to NAME_DRAWS are tried, so at most 17 names; any error other than an existing
        // name fails at once.
        if (errno != EEXIST || draw == NAME_DRAWS)
            return Error{ErrorKind::Io, "cannot create the temporary folder " + path + ": " + std::strerror(errno),
                         errno};
    }
}

// path_ is declared before onExit_, so it is already set when the exit entry is built from it.
RunFolder::RunFolder(std::string path) : path_(std::move(path)), onExit_(ExitCleanupEntry::remove_path(path_, true)) {}

RunFolder::~RunFolder() {
    onExit_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace corvane
