/*
 * Builds the addresses of the service's pages by mapping each ServicePage to its path under the
 * base address. It also hands an address to the desktop browser.
 */
#include "engine/web_pages.h"

#include <string_view>

#include "net/service_address.h"
#include "platform/browser.h"

namespace corvane {
namespace {

std::string_view path_of(ServicePage page) {
    // Home maps to the bare base address. The return after the switch covers values outside the
    // enum.
    switch (page) {
        case ServicePage::Home: return "";
        case ServicePage::Help: return SERVICE_HELP_PAGE;
        case ServicePage::Font: return SERVICE_FONT_PAGE;
        case ServicePage::AnimationPreview: return SERVICE_PREVIEW_PAGE;
        case ServicePage::Unzip: return SERVICE_UNZIP_PAGE;
        case ServicePage::Player: return SERVICE_PLAYER_PAGE;
    }
    return "";
}

}  // namespace

std::string service_page_address(const std::string& baseUrl, ServicePage page, const std::string& query) {
    std::string address = service_address(baseUrl, path_of(page));
    // The query is added only to a non-empty address, so a missing base address still yields an
    // empty string.
    if (!address.empty() && !query.empty()) address += "?" + query;
    return address;
}

Status open_web_page(const std::string& address) { return open_in_browser(address); }

}  // namespace corvane
