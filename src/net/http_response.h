#pragma once
// The answer to one web request, and the reader that takes it from any
// source of bytes (a socket in the program, scripted pieces in tests).
#include "net/http_header.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace corvane {

inline constexpr int HTTP_ERROR_REQUEST = 1;  // the request could not be made (bad address, no connection, send failed)
inline constexpr int HTTP_ERROR_ANSWER = 2;   // the answer was unusable

struct HttpResponse {
    bool ok = false;
    std::string header;  // the head as received without the blank line that ends it; also set on failure
    std::string body;    // the body's bytes (bodyLength is body.size())
    int errorCode = 0;   // HTTP_ERROR_REQUEST or HTTP_ERROR_ANSWER when !ok
    std::string errorMessage;

    // The outcome as an error record: Network when the request could not be
    // made, Format when the answer was unusable; the text is `errorMessage`.
    Status status() const {
        if (ok) return {};
        return Error{errorCode == HTTP_ERROR_REQUEST ? ErrorKind::Network : ErrorKind::Format, errorMessage};
    }
};

// One receive: `count` > 0 bytes were stored, 0 the peer closed the
// connection, -1 it failed or timed out (`error` holds errno).
struct Received {
    long count = 0;
    int error = 0;
};
using Receiver = std::function<Received(char* destination, std::size_t capacity)>;

struct HttpReadOutcome {
    HttpResponse response;
    std::string redirect;   // not empty: the answer redirects there; `response` holds only the head
    bool reusable = false;  // the connection ends exactly behind this answer and may serve another request
};

// Reads one answer to a GET of `request_url`. With `keep_alive` the body
// must be delimited by its length or by chunks; without it, the peer closing
// the connection also ends the body.
HttpReadOutcome http_read_response(std::string_view request_url, bool keep_alive, const Receiver& receive);

}  // namespace corvane
