/*
 * Runs a GET as a chain of attempts under one deadline fixed at the start. request parses the URL
 * and checks cancellation and the deadline, then makes one attempt. After that it follows a
 * redirect, or retries once without keep-alive. Each attempt takes a pooled or new socket, sends
 * the head from http_build_request and hands http_read_response a receiver that watches the
 * deadline and the cancel object. HttpCancel wakes waiting polls through an eventfd as well as
 * setting a flag.
 */
#include "net/http_client.h"

#include "support/language.h"
#include "support/text.h"
#include "net/socket_pool.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

namespace {

using Clock = std::chrono::steady_clock;

// One context is shared by reference through every redirect and retry, so all attempts measure
// time against the same deadline.
struct RequestContext {
    const HttpOptions& options;
    Clock::time_point deadline;
};

HttpResponse failed(int code, std::string message) {
    HttpResponse response;
    response.errorCode = code;
    response.errorMessage = std::move(message);
    return response;
}

bool cancelled(const RequestContext& context) {
    return context.options.cancel != nullptr && context.options.cancel->cancelled();
}

int cancel_fd(const RequestContext& context) {
    return context.options.cancel != nullptr ? context.options.cancel->wait_fd() : -1;
}

// Receives from `fd`, waiting at most the receive time-out, never past the
// deadline, and not at all once the request is cancelled.
Receiver socket_receiver(int fd, const RequestContext& context) {
    // The lambda holds the context by reference; it is used only inside attempt, while the
    // caller's context is alive.
    return [fd, &context](char* destination, std::size_t capacity) -> Received {
        for (;;) {
            if (cancelled(context)) return {-1, ECANCELED};
            // The time left is rounded up, so a fraction of a millisecond still waits 1 ms instead
            // of polling with 0.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(context.deadline - Clock::now());
            // Example: 2500 ms left and a 1000 ms receive time-out give a 1000 ms wait; 300 ms
            // left gives 300; a passed deadline gives 0.
            auto wait = std::clamp(left, std::chrono::milliseconds(0), context.options.timeouts.receive);
            // Without a cancel object the second entry has fd -1, which poll ignores.
            pollfd entries[2] = {{fd, POLLIN, 0}, {cancel_fd(context), POLLIN, 0}};
            int ready = poll(entries, 2, static_cast<int>(wait.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return {-1, errno};
            // A quiet poll reports ETIMEDOUT when the wait ran up to the deadline, and EAGAIN when
            // only the receive time-out passed.
            if (ready == 0) return {-1, left <= wait ? ETIMEDOUT : EAGAIN};
            // A cancel signal wins over data that may be ready on the socket.
            if (entries[1].revents != 0) return {-1, ECANCELED};
            ssize_t count = recv(fd, destination, capacity, 0);
            if (count < 0 && errno == EINTR) continue;
            // A count of 0 means the peer closed; errno is reported only when recv failed.
            return {static_cast<long>(count), count < 0 ? errno : 0};
        }
    };
}

std::string host_for_header(const UrlParts& parts) {
    // An IPv6 literal contains ':' and is bracketed in Host, so ::1 becomes [::1].
    return parts.host.find(':') == std::string::npos ? parts.host : "[" + parts.host + "]";
}

// Port 443 connects to 80 because https addresses are fetched in plain HTTP; other ports are used
// as given.
int connect_port(const UrlParts& parts) { return parts.port == HTTPS_DEFAULT_PORT ? HTTP_DEFAULT_PORT : parts.port; }

std::string deadline_message(const RequestContext& context) {
    // The deadline is shown in whole seconds: 300000 ms gives 300.
    return format_text(translated("请求超过 %lld 秒仍未完成"), static_cast<long long>(context.options.deadline.count() / 1000));
}

// One attempt on one connection: a pooled one with keep-alive, else a new
// one. The connection goes back to the pool only after a complete answer
// that leaves it reusable; otherwise it is closed.
HttpReadOutcome attempt(std::string_view url, const UrlParts& parts, bool keep_alive, const RequestContext& context) {
    HttpReadOutcome outcome;
    int port = connect_port(parts);
    Result<Socket> connection = keep_alive
                                    ? socket_pool_get(parts.host, port, context.options.timeouts, cancel_fd(context))
                                    : socket_connect(parts.host, port, context.options.timeouts, cancel_fd(context));
    if (!connection) {
        outcome.response = failed(HTTP_ERROR_REQUEST, connection.message());
        return outcome;
    }
    if (Status sent = socket_send_all(connection->get(), http_build_request(parts, keep_alive)); !sent) {
        outcome.response = failed(HTTP_ERROR_REQUEST, sent.message());
        return outcome;
    }
    outcome = http_read_response(url, keep_alive, socket_receiver(connection->get(), context));
    // An answer that fails or cannot be reused leaves the socket to be released here, at the end
    // of the attempt.
    if (outcome.response.ok && outcome.reusable) socket_pool_put(parts.host, port, std::move(connection.value()));
    return outcome;
}

HttpResponse request(std::string_view url, bool keep_alive, int depth, const RequestContext& context) {
    std::optional<UrlParts> parts = url_parse(url);
    if (!parts) return failed(HTTP_ERROR_REQUEST, translated("网址不符合规范"));
    // Both checks run before every attempt, so redirects and the retry also stop on cancellation
    // or at the deadline.
    if (cancelled(context)) return failed(HTTP_ERROR_REQUEST, translated(HTTP_CANCELLED_TEXT));
    if (Clock::now() >= context.deadline) return failed(HTTP_ERROR_ANSWER, deadline_message(context));

    HttpReadOutcome outcome = attempt(url, *parts, keep_alive, context);
    // A cancelled read comes back as an ordinary failure; this check gives the caller the
    // cancelled text instead.
    if (cancelled(context)) return failed(HTTP_ERROR_REQUEST, translated(HTTP_CANCELLED_TEXT));
    if (!outcome.redirect.empty()) {
        // depth starts at 0, so redirects at depths 0 to 7 are followed, eight in all. A ninth
        // fails but keeps the redirect's head.
        if (depth > HTTP_MAX_REDIRECT_DEPTH) {
            HttpResponse response = failed(HTTP_ERROR_ANSWER, translated("HTTP连继跳转已超过允许的次数。"));
            response.header = std::move(outcome.response.header);
            return response;
        }
        // A redirect always starts over with keep-alive, even when it came from an HTTP/1.0 retry.
        return request(outcome.redirect, true, depth + 1, context);
    }
    HttpResponse response = std::move(outcome.response);
    if (response.ok) return response;
    // Past the deadline, only the code and message are replaced; the header stays.
    if (Clock::now() >= context.deadline) {
        response.errorCode = HTTP_ERROR_ANSWER;
        response.errorMessage = deadline_message(context);
        return response;
    }
    // A stale pooled connection fails here; one fresh HTTP/1.0 attempt replaces it.
    if (keep_alive && depth <= HTTP_MAX_REDIRECT_DEPTH) return request(url, false, depth, context);
    return response;
}

}  // namespace

HttpCancel::HttpCancel() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// The flag serves polls that have no fd. The eventfd counter stays non-zero after the write, so
// every later poll on it returns at once.
void HttpCancel::cancel() {
    cancelled_ = true;
    if (fd_) {
        const std::uint64_t one = 1;
        (void)!write(fd_.get(), &one, sizeof one);
    }
}

std::string http_build_request(const UrlParts& parts, bool keep_alive) {
    // keep_alive selects HTTP/1.1; otherwise the request is HTTP/1.0 with Connection: close.
    std::string head = "GET " + parts.path + (keep_alive ? " HTTP/1.1" : " HTTP/1.0");
    head += "\r\nAccept: */*";
    head += "\r\nAccept-Language: zh-cn";
    head += "\r\nUser-Agent: Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/72.0.3610.2";
    head += "\r\nHost: " + host_for_header(parts);
    // The port follows the host: port 8080 gives Host: example:8080, while 80 and 443 are left
    // out.
    if (parts.port != HTTP_DEFAULT_PORT && parts.port != HTTPS_DEFAULT_PORT) head += ":" + std::to_string(parts.port);
    head += keep_alive ? "\r\nConnection: keep-alive" : "\r\nConnection: close";
    head += "\r\n\r\n";
    return head;
}

HttpResponse http_request(std::string_view url, const HttpOptions& options) {
    // The deadline is computed once here and covers the whole chain.
    RequestContext context{options, Clock::now() + options.deadline};
    return request(url, true, 0, context);
}

}  // namespace corvane
