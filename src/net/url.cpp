/*
 * Splits request addresses and encodes query values. url_parse finds where the host starts from
 * the scheme prefix, cuts the path at the first '/' after it, then separates host and port in the
 * authority, treating a bracketed IPv6 literal on its own; url_encode converts the text to GBK
 * before the byte-wise form encoding.
 */
#include "net/url.h"

#include "support/encoding.h"
#include "support/text.h"

#include <algorithm>

namespace corvane {

namespace {

// Where the host begins, or npos for an address of another scheme.
std::size_t host_start(std::string_view url) {
    for (std::string_view prefix : {"http://", "https://", "//"}) {
        if (starts_with_ignore_case(url, prefix)) return prefix.size();
    }
    return std::string_view::npos;
}

bool has_control_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes 0x00 to 0x1F and DEL count; bytes from 0x80 up, as in UTF-8 text, do not.
        return byte < 0x20 || byte == 0x7F;
    });
}

std::optional<int> parse_port(std::string_view digits) {
    // Five digits at most keeps the sum well within int before the range check; "65536" passes the
    // length test and fails the range test.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<UrlParts> url_parse(std::string_view url) {
    std::size_t start = host_start(url);
    if (start == std::string_view::npos || has_control_character(url)) return std::nullopt;

    std::size_t path_start = url.find('/', start);
    UrlParts parts;
    parts.path = path_start == std::string_view::npos ? "/" : std::string(url.substr(path_start));
    std::string_view authority = url.substr(start, path_start == std::string_view::npos ? std::string_view::npos
                                                                                        : path_start - start);

    std::size_t port_colon = std::string_view::npos;
    if (!authority.empty() && authority.front() == '[') {  // IPv6 literal
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Example: "[::1]:8443" gives host "::1" and port text "8443"; any character other than
        // ':' right after ']' is refused.
        parts.host = std::string(authority.substr(1, close - 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            port_colon = close + 1;
        }
    } else {
        port_colon = authority.find(':');
        parts.host = std::string(authority.substr(0, port_colon));
    }

    if (port_colon != std::string_view::npos) {
        std::optional<int> port = parse_port(authority.substr(port_colon + 1));
        if (!port) return std::nullopt;
        parts.port = *port;
    } else {
        // The default port compares "https:" with its case kept, so only a lower-case "https:"
        // gets 443.
        parts.port = url.substr(0, 6) == "https:" ? HTTPS_DEFAULT_PORT : HTTP_DEFAULT_PORT;
    }
    return parts;
}

std::string url_encode_bytes(std::string_view bytes) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    // Each byte grows to at most three characters, so this reserve covers the worst case; "a b/"
    // becomes "a+b%2F".
    encoded.reserve(bytes.size() * 3);
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        bool stays = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_';
        if (stays) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

std::string url_encode(std::string_view utf8_text) { return url_encode_bytes(utf8_to_gbk(utf8_text)); }

}  // namespace corvane
