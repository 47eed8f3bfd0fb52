#pragma once
// Blocking HTTP/1.x GET over plain TCP. Re-entrant: the only state shared
// between calls is the connection pool.
#include "net/http_response.h"
#include "net/socket.h"
#include "net/url.h"

#include <chrono>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr int HTTP_MAX_REDIRECT_DEPTH = 7;  // a redirect is followed from this depth or less

struct HttpOptions {
    SocketTimeouts timeouts;
    // The whole call, redirects and the retry included, ends by then, so a
    // server that trickles its answer cannot hold a request for ever.
    std::chrono::milliseconds deadline{300000};
};

// Fetches `url` ("http://", "https://" in plain HTTP on port 80, or "//").
// Query values must already be encoded (url_encode). Follows up to eight
// redirects; a failed keep-alive attempt is repeated once on a fresh
// HTTP/1.0 connection, whose result is returned.
HttpResponse http_request(std::string_view url, const HttpOptions& options = {});

// The request head: request line, Accept, Accept-Language, User-Agent, Host
// (with the port unless it is 80 or 443) and Connection, ended by an empty line.
std::string http_build_request(const UrlParts& parts, bool keep_alive);

}  // namespace corvane
