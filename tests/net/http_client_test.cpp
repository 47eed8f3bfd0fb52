/*
 * Exercises http_request end to end against ScriptedServer, a local server that answers each
 * request with the Reply its handler returns and records every request, its connection number and
 * each accept. The fixture clears the shared socket pool before and after each test, so pooled
 * connections never carry over between tests. The tests cover the request line and Host header,
 * redirects and their limit, the body-size limit, connection reuse through the pool, the HTTP/1.0
 * retry after a failed attempt, time-outs and the deadline, and errors raised before any request
 * is sent.
 */
#include "net/http_client.h"
#include "net/socket_pool.h"
#include "scripted_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <condition_variable>
#include <netinet/in.h>
#include <sys/socket.h>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::Reply;
using testing::ScriptedServer;
using testing::SeenRequest;
using testing::ok_answer;
using testing::request_line;

// Only the third time-out, used here as the receive time-out, and the whole-request deadline can
// be changed by a test.
HttpOptions quick_options(std::chrono::milliseconds receive = 2000ms, std::chrono::milliseconds deadline = 20s) {
    HttpOptions options;
    options.timeouts = {2000ms, 2000ms, receive};
    options.deadline = deadline;
    return options;
}

// Strips the method and the version from a request line, e.g. "GET /a/b HTTP/1.1" gives "/a/b";
// the fixed offset of 4 assumes a GET request.
std::string path_of(const SeenRequest& request) {
    std::string line = request_line(request);
    return line.substr(4, line.rfind(' ') - 4);
}

// A TCP socket bound to a free port of 127.0.0.1; its port goes to `port`.
Socket bound_loopback_socket(int& port) {
    Socket fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address lets the kernel pick a free port; getsockname then reads the
    // chosen port back.
    bind(fd.get(), reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

class HttpClient : public ::testing::Test {
protected:
    void SetUp() override { socket_pool_clear(); }
    void TearDown() override { socket_pool_clear(); }
};

TEST_F(HttpClient, SendsPathAndHostLineForANonDefaultPort) {
    ScriptedServer server([](const SeenRequest&) { return Reply{{ok_answer("hi")}}; });
    HttpResponse response = http_request(server.url(""), quick_options());
    ASSERT_TRUE(response.ok) << response.errorMessage;
    EXPECT_EQ(response.body, "hi");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string head = server.requests()[0].head;
    EXPECT_EQ(request_line(server.requests()[0]), "GET / HTTP/1.1");
    // The port appears in the Host line because it is not the default 80.
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nConnection: keep-alive"), std::string::npos);
}

TEST_F(HttpClient, HttpsAddressWithoutPortIsFetchedInPlainHttpOnPort80) {
    ScriptedServer server([](const SeenRequest&) { return Reply{{ok_answer("plain")}}; }, "127.0.0.1", 80);
    // Listening on port 80 often needs privileges, so the test skips when the server could not
    // bind it.
    if (!server.listening()) GTEST_SKIP() << "port 80 is not available here";
    // An https address without a port is sent as plain HTTP to port 80, and the Host line then
    // carries no port.
    HttpResponse response = http_request("https://127.0.0.1/x", quick_options());
    ASSERT_TRUE(response.ok) << response.errorMessage;
    EXPECT_EQ(response.body, "plain");
    EXPECT_NE(server.requests()[0].head.find("\r\nHost: 127.0.0.1\r\n"), std::string::npos);
}

TEST_F(HttpClient, WorksOverIpv6Loopback) {
    ScriptedServer server([](const SeenRequest&) { return Reply{{ok_answer("six")}}; }, "::1");
    if (!server.listening()) GTEST_SKIP() << "no IPv6 loopback here";
    HttpResponse response = http_request(server.url("/v6"), quick_options());
    ASSERT_TRUE(response.ok) << response.errorMessage;
    EXPECT_EQ(response.body, "six");
}

TEST_F(HttpClient, ReadsTenMegabytesAndRefusesOneMoreBeforeReadingTheBody) {
    // A body of exactly HTTP_BODY_LIMIT bytes passes; the second request announces 10485761 bytes,
    // one more, and must be refused from its head alone.
    const std::string exact(HTTP_BODY_LIMIT, 'b');
    ScriptedServer server([&](const SeenRequest& request) {
        if (path_of(request) == "/exact") return Reply{{ok_answer(exact)}};
        // Only the head: reading a body here would wait for the receive time-out.
        return Reply{{"HTTP/1.1 200 OK\r\nContent-Length: 10485761\r\n\r\n"}};
    });
    HttpResponse response = http_request(server.url("/exact"), quick_options());
    ASSERT_TRUE(response.ok) << response.errorMessage;
    EXPECT_EQ(response.body.size(), exact.size());

    // With a 10 s receive time-out, a client that waited for the body would stall; the quick
    // refusal message shows it stopped at the head.
    response = http_request(server.url("/over"), quick_options(10s));
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.errorCode, HTTP_ERROR_ANSWER);
    EXPECT_EQ(response.errorMessage, "header.contentLength: 10485761, 大于10M");
}

TEST_F(HttpClient, FollowsRelativeAndAbsoluteLocations) {
    std::string final_url;
    ScriptedServer server([&](const SeenRequest& request) {
        std::string path = path_of(request);
        // "next" is relative and replaces the last segment of /a/b/start; "/top" replaces the
        // whole path; the final hop is a full address.
        if (path == "/a/b/start") return Reply{{"HTTP/1.1 302 Found\r\nLocation: next\r\nContent-Length: 0\r\n\r\n"}};
        if (path == "/a/b/next") return Reply{{"HTTP/1.1 301 Moved\r\nLocation: /top\r\nContent-Length: 0\r\n\r\n"}};
        // An HTTP/1.0 redirect with no Content-Length is followed all the same.
        if (path == "/top") return Reply{{"HTTP/1.0 302 Found\r\nLocation: " + final_url + "\r\n\r\n"}};
        return Reply{{ok_answer("arrived")}};
    });
    // Set only once the server runs, since the handler needs the server's own port; the handler
    // reads it by reference.
    final_url = server.url("/end");
    HttpResponse response = http_request(server.url("/a/b/start"), quick_options());
    ASSERT_TRUE(response.ok) << response.errorMessage;
    EXPECT_EQ(response.body, "arrived");
    std::vector<std::string> paths;
    for (const SeenRequest& request : server.requests()) paths.push_back(path_of(request));
    EXPECT_EQ(paths, (std::vector<std::string>{"/a/b/start", "/a/b/next", "/top", "/end"}));
}

TEST_F(HttpClient, FollowsEightRedirectsInARowAndRefusesNine) {
    ScriptedServer server([](const SeenRequest& request) {
        // The number after "/r/" counts the redirects still to come.
        int left = std::stoi(path_of(request).substr(3));  // "/r/N"
        if (left == 0) return Reply{{ok_answer("end")}};
        return Reply{{"HTTP/1.1 302 Found\r\nLocation: /r/" + std::to_string(left - 1) + "\r\nContent-Length: 0\r\n\r\n"}};
    });
    // Eight hops, from /r/8 down to /r/0, are within the limit.
    HttpResponse response = http_request(server.url("/r/8"), quick_options());
    ASSERT_TRUE(response.ok) << response.errorMessage;
    EXPECT_EQ(response.body, "end");

    std::size_t before = server.requests().size();
    response = http_request(server.url("/r/9"), quick_options());
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.errorCode, HTTP_ERROR_ANSWER);
    EXPECT_EQ(response.errorMessage, "HTTP连继跳转已超过允许的次数。");
    std::vector<SeenRequest> seen = server.requests();
    // /r/9 through /r/1 are each asked once; the redirect sent by /r/1 is the ninth and is refused
    // before /r/0 is requested.
    EXPECT_EQ(seen.size() - before, 9u);  // the limit is not retried
    // Every request, including the refused chain, used HTTP/1.1.
    for (const SeenRequest& request : seen) EXPECT_EQ(request_line(request).substr(request_line(request).size() - 8), "HTTP/1.1");
}

TEST_F(HttpClient, RequestsInARowReuseOneConnectionPerServerAndPort) {
    ScriptedServer first([](const SeenRequest&) { return Reply{{ok_answer("one")}}; });
    ScriptedServer second([](const SeenRequest&) { return Reply{{ok_answer("two")}}; });
    // The two servers alternate over two rounds; connections are pooled per host and port, so each
    // server accepts only once.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(http_request(first.url("/x"), quick_options()).body, "one");
        EXPECT_EQ(http_request(second.url("/x"), quick_options()).body, "two");
    }
    EXPECT_EQ(first.accepts(), 1);
    EXPECT_EQ(second.accepts(), 1);
    EXPECT_EQ(first.requests().size(), 2u);
}

TEST_F(HttpClient, ConnectionThatAskedToCloseIsNotReused) {
    // The true after the delay makes the server close after answering, and the answer also says
    // Connection: close.
    ScriptedServer server([](const SeenRequest&) { return Reply{{ok_answer("x", "Connection: close\r\n")}, 0ms, true}; });
    EXPECT_TRUE(http_request(server.url("/"), quick_options()).ok);
    EXPECT_TRUE(http_request(server.url("/"), quick_options()).ok);
    // Two accepts show the client did not keep the connection whose answer announced its close.
    EXPECT_EQ(server.accepts(), 2);
    EXPECT_EQ(server.requests().size(), 2u);  // no failed attempt on a closed connection
}

TEST_F(HttpClient, PooledConnectionClosedByTheServerIsReplacedByOneFreshRequest) {
    ScriptedServer server([](const SeenRequest& request) {
        if (request.connection == 1) return Reply{{ok_answer("first")}, 0ms, true};  // closes without saying so
        return Reply{{"HTTP/1.0 200 OK\r\n\r\nsecond"}, 0ms, true};
    });
    EXPECT_EQ(http_request(server.url("/x"), quick_options()).body, "first");
    // The attempt on the stale pooled connection never reaches the server; the client retries once
    // on a fresh connection with HTTP/1.0 and Connection: close.
    HttpResponse response = http_request(server.url("/x"), quick_options());
    ASSERT_TRUE(response.ok) << response.errorMessage;
    EXPECT_EQ(response.body, "second");
    std::vector<SeenRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].connection, 2);
    EXPECT_EQ(request_line(seen[1]), "GET /x HTTP/1.0");
    EXPECT_NE(seen[1].head.find("\r\nConnection: close"), std::string::npos);
}

TEST_F(HttpClient, SimultaneousRequestsTakeThePooledConnectionAndOneNew) {
    std::mutex lock;
    std::condition_variable arrived;
    int waiting = 0;
    ScriptedServer server([&](const SeenRequest& request) {
        if (path_of(request) == "/both") {
            std::unique_lock guard(lock);
            ++waiting;
            arrived.notify_all();
            // Each handler waits up to 5 s until both requests have arrived, so the two must be
            // served at the same time on separate connections.
            arrived.wait_for(guard, 5s, [&] { return waiting == 2; });
        }
        return Reply{{ok_answer("ok")}};
    });
    // The warm-up leaves one connection in the pool for one of the two simultaneous requests to
    // take.
    ASSERT_TRUE(http_request(server.url("/warm"), quick_options()).ok);

    HttpResponse a, b;
    std::thread other([&] { a = http_request(server.url("/both"), quick_options()); });
    b = http_request(server.url("/both"), quick_options());
    other.join();
    EXPECT_TRUE(a.ok) << a.errorMessage;
    EXPECT_TRUE(b.ok) << b.errorMessage;
    EXPECT_EQ(waiting, 2);
    // Two accepts: the warm connection plus one new one for the other request.
    EXPECT_EQ(server.accepts(), 2);

    // Both connections are back in the pool: taking two makes no new connect.
    Result<Socket> one = socket_pool_get("127.0.0.1", server.port());
    Result<Socket> two = socket_pool_get("127.0.0.1", server.port());
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->get(), two->get());
    // A third accept within 200 ms would mean one of the two connections had not gone back to the
    // pool.
    EXPECT_FALSE(server.await_accepts(3, 200ms));
}

TEST_F(HttpClient, NotFoundIsAskedTwiceTheSecondTimeWithHttp10) {
    ScriptedServer server([](const SeenRequest& request) {
        if (path_of(request) == "/missing") return Reply{{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}};
        return Reply{{ok_answer("here")}};
    });
    HttpResponse response = http_request(server.url("/missing"), quick_options());
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.errorCode, HTTP_ERROR_ANSWER);
    // A 404 is asked once more with HTTP/1.0 before failing; header holds the final head without
    // its blank line.
    EXPECT_EQ(response.errorMessage, "404 Not Found - 文件不存在");
    EXPECT_EQ(response.header, "HTTP/1.1 404 Not Found\r\nContent-Length: 0");
    std::vector<SeenRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(request_line(seen[0]), "GET /missing HTTP/1.1");
    EXPECT_EQ(request_line(seen[1]), "GET /missing HTTP/1.0");

    // Neither connection of the failed request went back to the pool.
    EXPECT_TRUE(http_request(server.url("/found"), quick_options()).ok);
    // A third accept shows that /found could use neither connection of the failed request.
    EXPECT_EQ(server.accepts(), 3);
}

TEST_F(HttpClient, ServerThatNeverAnswersTimesOut) {
    // The fourth Reply field makes the server never answer, so only the receive time-out ends each
    // attempt.
    ScriptedServer server([](const SeenRequest&) { return Reply{{}, 0ms, false, true}; });
    HttpResponse response = http_request(server.url("/"), quick_options(200ms));
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.errorCode, HTTP_ERROR_ANSWER);
    // errno 11 is EAGAIN on Linux, a receive time-out with nothing read; the message comes from
    // the second of the two attempts.
    EXPECT_EQ(response.errorMessage, "文件大小:-1, 实际接收到的文件大小:0, ret:-1, errno:11");  // the retry's
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(HttpClient, TricklingServerIsStoppedByTheDeadline) {
    ScriptedServer server([](const SeenRequest&) {
        // The head comes first, then 200 one-byte pieces 20 ms apart, about 4 s in all: longer
        // than the 1 s deadline, while every gap stays far below the receive time-out.
        Reply reply{{"HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\n"}, 20ms};
        reply.pieces.resize(201, "x");
        return reply;
    });
    auto start = std::chrono::steady_clock::now();
    HttpResponse response = http_request(server.url("/"), quick_options(2000ms, 1000ms));
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.errorMessage, "请求超过 1 秒仍未完成");
    EXPECT_EQ(server.requests().size(), 1u);  // no retry once the time is up
    // The deadline, not the per-read receive time-out, ends the request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(HttpClient, RequestThatCannotBeMadeIsARequestError) {
    int closed_port = 0;
    bound_loopback_socket(closed_port);  // closed at once: nothing listens there

    struct Case {
        std::string url;
        std::string message;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1/", "网址不符合规范"},
        {"http://:81/", "域名 = null"},
        {"http://127.0.0.1:" + std::to_string(closed_port) + "/", "使用非阻塞方式连接发生错误，错误码:111"},
    };
    for (const Case& c : cases) {
        HttpResponse response = http_request(c.url, quick_options());
        EXPECT_FALSE(response.ok) << c.url;
        EXPECT_EQ(response.errorCode, HTTP_ERROR_REQUEST) << c.url;
        EXPECT_EQ(response.errorMessage, c.message) << c.url;
    }
}

TEST(SocketPool, HandsBackTheLastReturnedConnectionFirst) {
    socket_pool_clear();
    // The handler is never called; the test counts only accepts.
    ScriptedServer server([](const SeenRequest&) { return Reply{}; });
    Result<Socket> first = socket_pool_get("127.0.0.1", server.port());
    Result<Socket> second = socket_pool_get("127.0.0.1", server.port());
    ASSERT_TRUE(first && second);
    int first_fd = first->get(), second_fd = second->get();
    socket_pool_put("127.0.0.1", server.port(), std::move(first.value()));
    socket_pool_put("127.0.0.1", server.port(), std::move(second.value()));

    // The pool is last in, first out: second_fd, returned last, comes back first.
    EXPECT_EQ(socket_pool_get("127.0.0.1", server.port())->get(), second_fd);
    EXPECT_EQ(socket_pool_get("127.0.0.1", server.port())->get(), first_fd);
    EXPECT_TRUE(socket_pool_get("127.0.0.1", server.port()));  // the pool is empty: a new connection
    // The third get found the pool empty and connected again, making three accepts in all.
    EXPECT_TRUE(server.await_accepts(3));
    socket_pool_clear();
}

TEST(SocketConnect, ServerThatDoesNotAcceptTimesOut) {
    // A listener whose accept queue is full drops new connection attempts.
    int port = 0;
    Socket listener = bound_loopback_socket(port);
    // A backlog of 0 lets the kernel queue only a few connections that nobody accepts, so later
    // connect attempts go unanswered.
    ASSERT_EQ(listen(listener.get(), 0), 0);

    SocketTimeouts timeouts{300ms, 300ms, 300ms};
    std::vector<Socket> fillers;
    Result<Socket> attempt = Error{};
    // Up to four connects; the loop stops at the first failure, which must be the connect time-out
    // rather than a refusal.
    for (int i = 0; i < 4; ++i) {
        attempt = socket_connect("127.0.0.1", port, timeouts);
        if (!attempt) break;
        fillers.push_back(std::move(attempt.value()));
    }
    listener.reset();
    ASSERT_FALSE(attempt) << "the accept queue never filled";
    EXPECT_EQ(attempt.message(), "使用非阻塞方式连接超时。");
}

}  // namespace
}  // namespace corvane
