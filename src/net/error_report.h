#pragma once
// Error reports to the maker's service: what failed (a tag naming the place
// and a message), on which system. The answer is never looked at.
#include "net/http_client.h"

#include <string>
#include <string_view>

namespace corvane {

// The operating system, as "sysname-release-machine" (from uname).
std::string os_description();

// "report?v=6.5&os=…&cpu=…&tag=…&msg=…", every value form-encoded, the
// message as its UTF-8 bytes; empty when `base_url` is empty.
std::string error_report_address(std::string_view base_url, std::string_view tag, std::string_view message);

// Sends one report and waits for it (at most the options' deadline).
// Nothing happens without a base address.
void send_error_report(std::string_view base_url, std::string_view tag, std::string_view message,
                       const HttpOptions& options);

}  // namespace corvane
