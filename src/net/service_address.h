#pragma once
// Addresses of the maker's web services. They all live under one base
// address (the `service_base_url` preference); an empty base means the
// program calls none of them.
#include <string>
#include <string_view>

namespace corvane {


// Paths relative to the base address.
inline constexpr std::string_view SERVICE_STARTUP_PATH = "startup";
inline constexpr std::string_view SERVICE_MUSIC_LIST_PATH = "music/list.txt";
inline constexpr std::string_view SERVICE_PRODUCT_LIST_PATH = "baobei";
inline constexpr std::string_view SERVICE_REPORT_PATH = "report";
inline constexpr std::string_view SERVICE_HELP_PAGE = "help.html";
inline constexpr std::string_view SERVICE_FONT_PAGE = "font.asp";
inline constexpr std::string_view SERVICE_PREVIEW_PAGE = "preview.asp";
inline constexpr std::string_view SERVICE_UNZIP_PAGE = "unzip.html";
inline constexpr std::string_view SERVICE_UPDATE_PAGE = "update.html";
inline constexpr std::string_view SERVICE_PLAYER_PAGE = "getPlayer.asp";

// `relative` joined to `base_url` with exactly one '/' between them; empty
// when `base_url` is empty.
std::string service_address(std::string_view base_url, std::string_view relative);

// The start-up request: "startup?v=6.5&sid=<sid, encoded>".
std::string startup_request_address(std::string_view base_url, std::string_view sid);

}  // namespace corvane
