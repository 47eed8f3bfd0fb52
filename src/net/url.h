#pragma once
// Web addresses: splitting a request address into host, port and path, and
// form-encoding query values.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr int HTTP_DEFAULT_PORT = 80;
inline constexpr int HTTPS_DEFAULT_PORT = 443;

struct UrlParts {
    std::string host;  // name or address without port; an IPv6 literal without its brackets
    std::string path;  // from the first '/' after the host to the end, query included; at least "/"
    int port = HTTP_DEFAULT_PORT;  // explicit port, else 443 for "https:", else 80
};

// Accepts "http://", "https://" (letter case ignored) and "//" addresses.
// Refuses any other scheme, a port that is not a number from 1 to 65535 and
// control characters anywhere (they would end the request line early).
std::optional<UrlParts> url_parse(std::string_view url);

// Form encoding of bytes: ' ' -> '+', A-Z a-z 0-9 - . _ stay, every other
// byte -> "%XX" (upper-case hexadecimal).
std::string url_encode_bytes(std::string_view bytes);

// A query value for the maker's services: the UTF-8 text converted to GBK
// (characters GBK cannot hold are dropped) and then form-encoded.
std::string url_encode(std::string_view utf8_text);

}  // namespace corvane
