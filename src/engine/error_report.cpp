#include "engine/error_report.h"

#include "net/error_report.h"
#include "support/thread.h"

namespace corvane {

void report_error(const std::string& base_url, std::string tag, std::string message) {
    if (base_url.empty()) return;
    HttpOptions options;
    options.timeouts = {ERROR_REPORT_DEADLINE, ERROR_REPORT_DEADLINE, ERROR_REPORT_DEADLINE};
    options.deadline = ERROR_REPORT_DEADLINE;
    // Without a thread the report is dropped: it must never hold the job up.
    (void)start_detached([base_url, tag = std::move(tag), message = std::move(message), options] {
        send_error_report(base_url, tag, message, options);
    });
}

}  // namespace corvane
