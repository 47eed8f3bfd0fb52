/*
 * Picks the installed share folder when its English catalogue exists beside the executable, else
 * the build tree's.
 */
#include "platform/program_data.h"

#include "platform/dirs.h"
#include "support/files.h"

namespace corvane {

std::string program_share_dir() {
    std::string installed = exe_dir() + "/../share";
    if (file_exists(installed + "/locale/en/LC_MESSAGES/corvane.mo")) return installed;
    return CORVANE_BUILD_SHARE_DIR;
}

}  // namespace corvane
