/*
 * Tests URL splitting, form encoding and request-head building. url_parse returns the host, path
 * and port, or nothing for a URL it refuses. url_encode_bytes percent-encodes raw bytes, while
 * url_encode first turns UTF-8 into GBK and drops what cannot be converted. http_build_request
 * writes a GET head whose Host line carries a port only when it differs from the scheme's default.
 */
#include "net/http_client.h"
#include "net/url.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// One table row: the URL and whether url_parse should accept it. Accepted rows also give the
// expected host, path and port; rejected rows leave those empty and they are not checked.
struct ParseCase {
    const char* url;
    bool accepted;
    const char* host;
    const char* path;
    int port;
};

TEST(UrlParse, SplitsHostPortAndPath) {
    const ParseCase cases[] = {
        {"http://example.com/a/b.jpg?x=1", true, "example.com", "/a/b.jpg?x=1", 80},
        {"https://example.com/x", true, "example.com", "/x", 443},
        {"HTTPS://example.com/x", true, "example.com", "/x", 80},  // only the lower-case scheme means 443
        {"http://example.com", true, "example.com", "/", 80},
        {"http://example.com:8080", true, "example.com", "/", 8080},
        {"//example.com:81/p", true, "example.com", "/p", 81},
        {"http://[::1]:8080/p", true, "::1", "/p", 8080},
        {"http://:80/p", true, "", "/p", 80},  // accepted here; the connect reports the missing host
        {"ftp://example.com/", false, "", "", 0},
        {"example.com/", false, "", "", 0},
        {"http:/example.com/", false, "", "", 0},
        {"http://example.com:/p", false, "", "", 0},
        {"http://example.com:80x/p", false, "", "", 0},
        {"http://example.com:65536/p", false, "", "", 0},
        {"http://example.com/a\r\nX-Injected: 1", false, "", "", 0},
        {"http://[::1/p", false, "", "", 0},
    };
    for (const ParseCase& c : cases) {
        // Labels any failure inside the loop with the row's URL.
        SCOPED_TRACE(c.url);
        std::optional<UrlParts> parts = url_parse(c.url);
        // A mismatch ends the whole test here, so parts is never dereferenced when it is empty.
        ASSERT_EQ(parts.has_value(), c.accepted);
        if (!parts) continue;
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->path, c.path);
        EXPECT_EQ(parts->port, c.port);
    }
}

TEST(UrlEncode, FormEncodesEveryByteButTheSafeOnes) {
    EXPECT_EQ(url_encode_bytes(""), "");
    EXPECT_EQ(url_encode_bytes("Az09-._"), "Az09-._");
    // '~' is outside the kept set and the space becomes '+', e.g. "a b" gives "a+b".
    EXPECT_EQ(url_encode_bytes("a b~/?=&"), "a+b%7E%2F%3F%3D%26");
    // The explicit length of 4 keeps the leading NUL byte in the string. NUL, 0x7F and bytes from
    // 0x80 up are all encoded.
    EXPECT_EQ(url_encode_bytes(std::string("\x00\x7f\x80\xff", 4)), "%00%7F%80%FF");
}

TEST(UrlEncode, QueryValuesAreSentAsGbkBytes) {
    // Each of the two Chinese characters becomes two GBK bytes, giving four %XX groups before
    // "+a".
    EXPECT_EQ(url_encode("中文 a"), "%D6%D0%CE%C4+a");
    EXPECT_EQ(url_encode("a😀b"), "ab");  // GBK has no emoji: dropped, the rest kept
    EXPECT_EQ(url_encode("a\xff" "b"), "ab");  // not UTF-8: dropped
}

TEST(HttpBuildRequest, HostLineCarriesOnlyANonDefaultPort) {
    const std::string agent =
        "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nUser-Agent: Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 "
        "(KHTML, like Gecko) Chrome/72.0.3610.2";
    // https has the default port 443, so Host carries no port. The second argument picks HTTP/1.1
    // with keep-alive when true and HTTP/1.0 with close when false.
    EXPECT_EQ(http_build_request(*url_parse("https://example.com"), true),
              "GET / HTTP/1.1" + agent + "\r\nHost: example.com\r\nConnection: keep-alive\r\n\r\n");
    EXPECT_EQ(http_build_request(*url_parse("http://example.com:8080/a?b=c"), false),
              "GET /a?b=c HTTP/1.0" + agent + "\r\nHost: example.com:8080\r\nConnection: close\r\n\r\n");
    // url_parse strips the brackets from an IPv6 host, so the Host line must add them back before
    // the port.
    EXPECT_EQ(http_build_request(*url_parse("http://[::1]:81/"), true),
              "GET / HTTP/1.1" + agent + "\r\nHost: [::1]:81\r\nConnection: keep-alive\r\n\r\n");
}

}  // namespace
}  // namespace corvane
