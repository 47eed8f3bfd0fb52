#pragma once
// The maker's web pages a front end opens, and opening an address with the
// user's browser.
#include <string>

#include "support/result.h"

namespace corvane {

enum class ServicePage {
    Home,
    Help,
    Font,              // where the caption fonts can be had
    AnimationPreview,  // an animation shown on the site
    Unzip,             // how to install the program when it cannot start
    Player,            // where a player for the videos can be had
};

// The page's address under `baseUrl` (the service_base_url preference), with
// `query` after a '?' when one is given; empty without a base address.
std::string service_page_address(const std::string& baseUrl, ServicePage page, const std::string& query = {});

// Opens `address` (a web page or a file) with the desktop's program for it,
// without waiting. Fails when that program cannot be started.
Status open_web_page(const std::string& address);

}  // namespace corvane
