#pragma once
// Blocking HTTP/1.x GET over plain TCP. Re-entrant: the only state shared
// between calls is the connection pool.
#include "net/http_response.h"
#include "net/socket.h"
#include "net/url.h"
#include "support/language.h"

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr int HTTP_MAX_REDIRECT_DEPTH = 7;  // a redirect is followed from this depth or less

// Ends the requests that carry it, from any thread: whatever they wait for
// (a connection, an answer) they stop at once, close their connection and
// fail with HTTP_CANCELLED_TEXT.
class HttpCancel {
public:
    HttpCancel();
    HttpCancel(const HttpCancel&) = delete;
    HttpCancel& operator=(const HttpCancel&) = delete;

    void cancel();
    bool cancelled() const { return cancelled_.load(); }
    // Readable once cancelled; -1 when none could be made (waits then end at their time-outs).
    int wait_fd() const { return fd_.get(); }

private:
    UniqueFd fd_;
    std::atomic<bool> cancelled_{false};
};

inline constexpr std::string_view HTTP_CANCELLED_TEXT = N_("已取消");

struct HttpOptions {
    SocketTimeouts timeouts;
    const HttpCancel* cancel = nullptr;  // not owned; outlives the request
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
