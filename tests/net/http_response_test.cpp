/*
 * Tests http_read_response, which reads one response through a Receiver callback and returns the
 * HttpResponse, any redirect target and whether the connection can be reused. scripted fakes the
 * socket from a list of pieces and a way of ending, so one table covers chunked, sized and
 * close-delimited bodies, heads split or joined across reads, and each failure message. Every
 * passing case is replayed one byte per read to show the result does not depend on how the bytes
 * arrive.
 */
#include "net/http_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace corvane {
namespace {

// Close ends a script with a read of 0 bytes; Timeout ends it with -1 and EAGAIN, as an expired
// receive time-out would.
enum class End { Close, Timeout };

// Hands out `pieces` in order, each at most `capacity` bytes at a time (or
// `step` bytes when it is not 0), then reports the end.
Receiver scripted(std::vector<std::string> pieces, End end, std::size_t step = 0) {
    struct Script {
        std::vector<std::string> pieces;
        std::size_t piece = 0, offset = 0;
    };
    // The script is held by a shared_ptr, so every copy of the Receiver advances one shared read
    // position.
    auto script = std::make_shared<Script>(Script{std::move(pieces)});
    return [script, end, step](char* destination, std::size_t capacity) -> Received {
        Script& s = *script;
        // Skips used-up pieces, including empty ones, so an empty piece never produces a 0-byte
        // read that would look like a close.
        while (s.piece < s.pieces.size() && s.offset == s.pieces[s.piece].size()) {
            ++s.piece;
            s.offset = 0;
        }
        if (s.piece == s.pieces.size()) return end == End::Close ? Received{0, 0} : Received{-1, EAGAIN};
        // A read never spans two pieces, so each piece boundary is also a read boundary.
        std::size_t count = std::min(capacity, s.pieces[s.piece].size() - s.offset);
        if (step != 0) count = std::min(count, step);
        std::memcpy(destination, s.pieces[s.piece].data() + s.offset, count);
        s.offset += count;
        return {static_cast<long>(count), 0};
    };
}

const std::string CHUNKED = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
const std::string SIZED_10 = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
const std::string UNSIZED = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

struct ReadCase {
    const char* name;
    std::vector<std::string> pieces;
    // keep_alive says whether the request asked to keep the connection; with it, a body ended only
    // by a close is refused.
    bool keep_alive;
    End end;
    bool ok;
    std::string body_or_message;
    // True only when the connection stopped exactly at the end of a complete answer, with no close
    // and no extra bytes after it.
    bool reusable;
};

TEST(HttpReadResponse, FollowsTheBodyFramingAndReportsEveryFailure) {
    // Each row holds the pieces, keep_alive, the ending, then the expected ok flag, the body or
    // error message and reusable. The thousand-digit length shows that the message quotes only the
    // first 40 digits plus an ellipsis, and the 10^23 length shows that a length too large to
    // store is still reported as over 10M.
    const ReadCase cases[] = {
        {"five-byte chunk", {CHUNKED + "5\r\nhello\r\n0\r\n\r\n"}, true, End::Timeout, true, "hello", true},
        {"chunks split anywhere, extension, 0x size, trailer field",
         {CHUNKED + "3;ext=1\r", "\nab", "c\r\n0x2\r\nde\r", "\n0\r\nX-Trailer: 1\r\n", "\r\n"},
         true, End::Timeout, true, "abcde", true},
        {"bytes behind the trailer", {CHUNKED + "1\r\na\r\n0\r\n\r\nHTTP"}, true, End::Timeout, true, "a", false},
        {"interim head and final head in one read",
         {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}, true, End::Timeout, true,
         "ok", true},
        {"empty sized body", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, true, End::Timeout, true, "", true},
        {"sized body, then the server closes", {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"},
         true, End::Close, true, "ok", false},
        {"close-delimited without keep-alive", {UNSIZED + "body"}, false, End::Close, true, "body", false},
        {"more than Content-Length at once", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokX"}, true, End::Timeout,
         false, "读取的数据大小:3, http header 返回的 Content-Length:2", false},
        {"close-delimited with keep-alive", {UNSIZED + "body"}, true, End::Close, false,
         "(fileSize:未定义, readTotal:4), (header.isChunked:0, isChunkReceiveCompleted:0)", false},
        {"close-delimited cut by a time-out", {UNSIZED + "body"}, false, End::Timeout, false,
         "文件大小:-1, 实际接收到的文件大小:4, ret:-1, errno:11", false},
        {"short sized body, keep-alive", {SIZED_10 + "1234"}, true, End::Close, false,
         "(fileSize:10, readTotal:4), (header.isChunked:0, isChunkReceiveCompleted:0)", false},
        {"short sized body, no keep-alive", {SIZED_10 + "1234"}, false, End::Close, false,
         "文件大小:10, 实际接收到的文件大小:4, ret:0, errno:0", false},
        {"connection ends before the head", {"HTTP/1.1 200 OK\r\n"}, true, End::Close, false,
         "(fileSize:未定义, readTotal:0), (header.isChunked:0, isChunkReceiveCompleted:0)", false},
        {"head larger than the buffer", {"HTTP/1.1 200 OK\r\nX-Pad: " + std::string(HTTP_BUFFER_SIZE, 'p')}, true,
         End::Timeout, false, "读取 HTTP_BUFFER_SIZE 字节, 还没有读取完整个 HTTP Head.", false},
        {"compressed body", {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\nzz"}, true,
         End::Timeout, false, "暂不支持处理 header.contentEncoding:gzip", false},
        {"announced body over 10 MB", {"HTTP/1.1 200 OK\r\nContent-Length: 10485761\r\n\r\n"}, true, End::Timeout,
         false, "header.contentLength: 10485761, 大于10M", false},
        {"announced body of 10^23 bytes", {"HTTP/1.1 200 OK\r\nContent-Length: 1" + std::string(23, '0') + "\r\n\r\n"},
         true, End::Timeout, false, "header.contentLength: 1" + std::string(23, '0') + ", 大于10M", false},
        {"announced body of a thousand digits", {"HTTP/1.1 200 OK\r\nContent-Length: " + std::string(1000, '9') + "\r\n\r\n"},
         true, End::Timeout, false, "header.contentLength: " + std::string(40, '9') + "…, 大于10M", false},
        {"conflicting lengths", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nok"}, true,
         End::Timeout, false, "header.contentLength 重复且不一致: 3", false},
        {"not found", {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}, true, End::Timeout, false,
         "404 Not Found - 文件不存在", false},
        {"other status", {"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"}, true, End::Timeout, false,
         "返回错误的http状态码:\nHTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", false},
        {"redirect without Location", {"HTTP/1.1 301 Moved\r\n\r\n"}, true, End::Timeout, false,
         "返回错误的http状态码:\nHTTP/1.1 301 Moved\r\n\r\n", false},
        {"chunk size not hexadecimal", {CHUNKED + "zz\r\n"}, true, End::Timeout, false, "chunk 格式错误: zz", false},
        {"chunk size past the body limit", {CHUNKED + "FFFFFFFFFFFFFFFFFFFF\r\n"}, true, End::Timeout, false,
         "header.contentLength: -1, readTotal:10485761 > 10M", false},
        {"chunk not followed by CR LF", {CHUNKED + "2\r\nabXY0\r\n\r\n"}, true, End::Timeout, false,
         "chunk 格式错误: 数据后缺少 CRLF", false},
        {"connection ends inside a chunk", {CHUNKED + "5\r\nab"}, true, End::Close, false,
         "(fileSize:未定义, readTotal:2), (header.isChunked:1, isChunkReceiveCompleted:0)", false},
        {"connection ends before a chunk size", {CHUNKED}, true, End::Close, false,
         "下载图片失败3: 图片大小:4294967295, 实际接收到的文件大小:0, ret:0, errno:0", false},
        {"connection ends inside the trailer", {CHUNKED + "0\r\nX:1"}, true, End::Close, false,
         "读取chunk最后的结束符时出错: syCount:3, bufferSize:8189, ret:0, errno:0", false},
        {"trailer larger than the buffer", {CHUNKED + "0\r\nX: " + std::string(HTTP_BUFFER_SIZE, 't')}, true,
         End::Timeout, false, "读取完 HTTP_BUFFER_SIZE 长度, 也没有找到 chunk 最后一个结束符", false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The default step of 0 lets each read take as much of the current piece as fits.
        HttpReadOutcome outcome = http_read_response("http://h/f", c.keep_alive, scripted(c.pieces, c.end));
        const HttpResponse& response = outcome.response;
        EXPECT_EQ(response.ok, c.ok);
        EXPECT_EQ(response.ok ? response.body : response.errorMessage, c.body_or_message);
        EXPECT_EQ(outcome.reusable, c.reusable);
        // No case in the table is a redirect, so the redirect target stays empty.
        EXPECT_TRUE(outcome.redirect.empty());
        if (!response.ok) {
            EXPECT_EQ(response.errorCode, HTTP_ERROR_ANSWER);
        }
        if (!c.ok) continue;
        // Reads of one byte at a time give the same answer.
        HttpReadOutcome bytewise = http_read_response("http://h/f", c.keep_alive, scripted(c.pieces, c.end, 1));
        EXPECT_TRUE(bytewise.response.ok);
        EXPECT_EQ(bytewise.response.body, c.body_or_message);
    }
}

TEST(HttpReadResponse, HeaderIsTheFinalHeadWithoutItsBlankLine) {
    HttpReadOutcome outcome = http_read_response(
        "http://h/", true,
        scripted({"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx"}, End::Timeout));
    // The 100 Continue head is skipped; header holds only the final head, without its closing
    // blank line.
    EXPECT_EQ(outcome.response.header, "HTTP/1.1 200 OK\r\nContent-Length: 1");

    outcome = http_read_response("http://h/", true, scripted({"HTTP/1.1 404 Not Found\r\n\r\n"}, End::Timeout));
    EXPECT_EQ(outcome.response.header, "HTTP/1.1 404 Not Found");
}

TEST(HttpReadResponse, RedirectCarriesTheJoinedTargetAndTheHead) {
    HttpReadOutcome outcome = http_read_response(
        "http://h/a/b/c.jpg", true, scripted({"HTTP/1.0 302 Found\r\nLocation: d.jpg\r\n\r\n"}, End::Timeout));
    // d.jpg replaces c.jpg in the request path; the target is handed back to the caller rather
    // than followed here.
    EXPECT_EQ(outcome.redirect, "http://h/a/b/d.jpg");
    EXPECT_EQ(outcome.response.header, "HTTP/1.0 302 Found\r\nLocation: d.jpg");
}

TEST(HttpReadResponse, BodyLimitIsInclusive) {
    const std::string exact(HTTP_BODY_LIMIT, 'b');
    HttpReadOutcome outcome =
        http_read_response("http://h/", false, scripted({UNSIZED, exact}, End::Close));
    ASSERT_TRUE(outcome.response.ok) << outcome.response.errorMessage;
    EXPECT_EQ(outcome.response.body.size(), exact.size());

    outcome = http_read_response("http://h/", false, scripted({UNSIZED, exact + "b"}, End::Close));
    // One byte more fails; contentLength shows -1 because no length was announced.
    EXPECT_EQ(outcome.response.errorMessage, "header.contentLength: -1, readTotal:10485761 > 10M");

    outcome = http_read_response("http://h/", true,
                                 scripted({CHUNKED + "A00000\r\n", exact, "\r\n1\r\nb\r\n0\r\n\r\n"}, End::Close));
    EXPECT_EQ(outcome.response.errorMessage, "header.contentLength: -1, readTotal:10485761 > 10M");
}

}  // namespace
}  // namespace corvane
