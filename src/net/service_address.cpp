/*
 * Joins service paths to the base address and builds the start-up request, whose query carries the
 * program version and the encoded sid.
 */
#include "net/service_address.h"

#include "net/url.h"
#include "support/version.h"

namespace corvane {

std::string service_address(std::string_view base_url, std::string_view relative) {
    if (base_url.empty()) return {};
    std::string address(base_url);
    if (address.back() != '/') address += '/';
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    address += relative;
    return address;
}

std::string startup_request_address(std::string_view base_url, std::string_view sid) {
    std::string address = service_address(base_url, SERVICE_STARTUP_PATH);
    if (address.empty()) return address;
    return address + "?v=" + program_version() + "&sid=" + url_encode(sid);
}

}  // namespace corvane
