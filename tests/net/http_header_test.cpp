/*
 * Tests http_parse_header, which turns a response head into an HttpHeader: the Location joined to
 * the request address, field values read whatever the case of their names and cut to fixed maxima,
 * and a non-empty malformed text whenever the body length cannot be trusted.
 */
#include "net/http_header.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct LocationCase {
    const char* request_url;
    const char* value;
    const char* joined;
};

TEST(HttpParseHeader, JoinsLocationToTheRequestAddress) {
    // A leading slash replaces the whole path, a bare name replaces only the last path segment,
    // and "//" keeps the request's scheme; any other scheme, a script address or an empty value
    // gives an empty location.
    const LocationCase cases[] = {
        {"http://h.com/a/b/c.jpg", "/x.jpg", "http://h.com/x.jpg"},
        {"http://h.com/a/b/c.jpg", "x.jpg", "http://h.com/a/b/x.jpg"},
        {"http://h.com/a/b/c.jpg", "https://o.com/y", "https://o.com/y"},
        {"http://h.com/a/b/c.jpg", "HTTP://o.com/y", "HTTP://o.com/y"},
        {"http://h.com", "/x", "http://h.com/x"},
        {"http://h.com", "x", "http://h.com/x"},
        {"http://h.com:81/a/b", "x", "http://h.com:81/a/x"},
        {"//h.com/a/b", "x", "//h.com/a/x"},
        {"http://h.com/a/p.asp?u=http://o/y", "next.asp", "http://h.com/a/next.asp"},
        {"https://h.com/a/b", "//o.com/y", "https://o.com/y"},
        {"http://h.com/a", "ftp://o.com/y", ""},  // only web addresses are followed
        {"http://h.com/a", "javascript:alert(1)", ""},
        {"http://h.com/a", "", ""},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(std::string(c.request_url) + " + " + c.value);
        std::string head = std::string("HTTP/1.1 302 Found\r\nLocation: ") + c.value;
        EXPECT_EQ(http_parse_header(c.request_url, head).location, c.joined);
    }
}

TEST(HttpParseHeader, ReadsFieldsWhateverTheirCaseAndCutsLongValues) {
    // The head mixes CR LF and bare LF line ends and pads the length with spaces; the
    // Content-Encoding after the empty line is still read and cut to CONTENT_ENCODING_MAX.
    HttpHeader header = http_parse_header("http://h/",
                                          "HTTP/1.1 200 OK\r\ncontent-length:  42 \r\nCONNECTION: Close\n"
                                          "Content-Type: text/plain\r\n\r\nContent-Encoding: " +
                                              std::string(40, 'g'));
    EXPECT_EQ(header.contentLength, 42);
    EXPECT_FALSE(header.isChunked);
    EXPECT_EQ(header.connection, "Close");
    EXPECT_EQ(header.contentEncoding, std::string(CONTENT_ENCODING_MAX, 'g'));
    EXPECT_TRUE(header.malformed.empty());

    header = http_parse_header("http://h/", "HTTP/1.1 302 Found\r\nLocation: /" + std::string(600, 'p') +
                                                "\r\nConnection: " + std::string(20, 'k'));
    EXPECT_EQ(header.location.size(), LOCATION_MAX);
    EXPECT_EQ(header.connection.size(), CONNECTION_MAX);
    // A cut never splits a UTF-8 character.
    EXPECT_EQ(http_parse_header("http://h/", "HTTP/1.1 200 OK\r\nConnection: ab关闭关闭关闭").connection, "ab关闭关闭");

    // With no Content-Length field, contentLength is -1.
    EXPECT_EQ(http_parse_header("http://h/", "HTTP/1.1 200 OK").contentLength, -1);
}

struct FramingCase {
    const char* fields;
    bool malformed;
};

TEST(HttpParseHeader, RefusesBodyLengthsThatCannotBeTrusted) {
    // Repeating an equal length is accepted; differing lengths, a sign, trailing text, a 0x
    // prefix, an empty value, a length together with chunked, or chunked listed after another
    // coding all mark the head malformed.
    const FramingCase cases[] = {
        {"Transfer-Encoding: chunked", false},
        {"Content-Length: 5\r\nContent-Length: 5", false},
        {"Content-Length: 5\r\nContent-Length: 6", true},
        {"Content-Length: -1", true},
        {"Content-Length: 5x", true},
        {"Content-Length: 0x10", true},
        {"Content-Length:", true},
        {"Content-Length: 5\r\nTransfer-Encoding: chunked", true},
        {"Transfer-Encoding: gzip, chunked", true},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.fields);
        HttpHeader header = http_parse_header("http://h/", std::string("HTTP/1.1 200 OK\r\n") + c.fields);
        EXPECT_EQ(!header.malformed.empty(), c.malformed) << header.malformed;
    }
}

}  // namespace
}  // namespace corvane
