#pragma once
// The parts of an HTTP response head the client acts on.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::size_t HTTP_BUFFER_SIZE = 8192;  // receive buffer; the whole head must fit in it
inline constexpr long long HTTP_BODY_LIMIT = 10485760;  // largest body accepted (10 MB)

// Longest values kept; longer ones are cut.
inline constexpr std::size_t LOCATION_MAX = 511;
inline constexpr std::size_t CONNECTION_MAX = 15;
inline constexpr std::size_t CONTENT_ENCODING_MAX = 31;

struct HttpHeader {
    long long contentLength = -1;  // -1: not given; a larger value than any limit is held at 10^15
    std::string contentLengthText; // the value as the server wrote it, for messages
    bool isChunked = false;
    std::string location;  // absolute redirect target, empty when there is none to follow
    std::string connection;
    std::string contentEncoding;
    std::string malformed;  // why the body's length cannot be trusted; empty when it can
};

// Reads the head (status line and header lines, without the blank line that
// ends it). `request_url` is the base a relative Location is joined to.
HttpHeader http_parse_header(std::string_view request_url, std::string_view head);

// `text` cut to at most `max_bytes` without splitting a UTF-8 character.
std::string cut_text(std::string_view text, std::size_t max_bytes);

}  // namespace corvane
