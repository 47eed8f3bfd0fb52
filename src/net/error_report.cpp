/*
 * Builds a report address from the service base, the program version, two system descriptions, a
 * tag and a message, then sends one GET to it and drops the answer. Every value is form-encoded
 * before it joins the query.
 */
#include "net/error_report.h"

#include "net/service_address.h"
#include "net/url.h"
#include "support/encoding.h"
#include "support/system_info.h"
#include "support/version.h"

#include <sys/utsname.h>

namespace corvane {

std::string os_description() {
    utsname names{};
    // When uname fails, the word unknown is sent instead, so a report still goes out.
    if (uname(&names) != 0) return "unknown";
    return std::string(names.sysname) + "-" + names.release + "-" + names.machine;
}

std::string error_report_address(std::string_view base_url, std::string_view tag, std::string_view message) {
    std::string address = service_address(base_url, SERVICE_REPORT_PATH);
    // An empty address is passed back unchanged, and send_error_report then makes no request.
    if (address.empty()) return address;
    return address + "?v=" + program_version() + "&os=" + url_encode_bytes(os_description()) +
           "&cpu=" + url_encode_bytes(system_description()) + "&tag=" + url_encode_bytes(tag) +
           "&msg=" + url_encode_bytes(valid_utf8(message));
}

void send_error_report(std::string_view base_url, std::string_view tag, std::string_view message,
                       const HttpOptions& options) {
    std::string address = error_report_address(base_url, tag, message);
    if (address.empty()) return;
    // A report is sent once, for the maker's eyes: its answer changes nothing here.
    (void)http_request(address, options);
}

}  // namespace corvane
