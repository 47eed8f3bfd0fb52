#include "net/http_response.h"

#include "support/language.h"
#include "support/text.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace corvane {

namespace {

constexpr std::string_view HEAD_END = "\r\n\r\n";
constexpr std::size_t STATUS_ECHO_MAX = 256;  // bytes of an unexpected answer quoted in its message
constexpr std::size_t LENGTH_ECHO_MAX = 40;    // digits of an oversized length quoted in its message

// The byte source with the result of its last receive, which failure texts quote.
struct Source {
    const Receiver& receive;
    Received last{};

    // Receives at most `capacity` bytes at `destination`; the count, or <= 0 when the data ended.
    long into(char* destination, std::size_t capacity) {
        last = receive(destination, capacity);
        if (last.count > 0) last.count = std::min<long>(last.count, static_cast<long>(capacity));
        if (last.count == 0) last.error = 0;
        return last.count;
    }

    // Appends to `buffer`, which holds fewer than `limit` bytes, what one receive brings.
    long append(std::string& buffer, std::size_t limit) {
        std::size_t used = buffer.size();
        buffer.resize(limit);
        long count = into(buffer.data() + used, limit - used);
        buffer.resize(used + static_cast<std::size_t>(std::max<long>(count, 0)));
        return count;
    }

    bool closed_cleanly() const { return last.count == 0; }
};

// Where the body ended up after reading it.
struct BodyProgress {
    long long readTotal = 0;
    bool isChunkReceiveCompleted = false;
    bool bytes_left_over = false;  // the peer sent more than this answer
};

struct Failure {
    std::string message;
};

// The three-digit status of an "HTTP/1.x NNN" line, or nullopt.
std::optional<int> status_code(std::string_view head) {
    if (!starts_with_ignore_case(head, "HTTP/1.1 ") && !starts_with_ignore_case(head, "HTTP/1.0 ")) return std::nullopt;
    std::string_view code = head.substr(9, 3);
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (head.size() > 12 && head[12] != ' ' && head[12] != '\r' && head[12] != '\n') return std::nullopt;
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

// Receives into `buffer` from `have` to its end, each time at most `step`
// bytes; stops early when the data ends. Returns how far it got.
std::size_t fill(Source& source, std::string& buffer, std::size_t have, std::size_t step) {
    while (have < buffer.size()) {
        long count = source.into(buffer.data() + have, std::min(buffer.size() - have, step));
        if (count <= 0) break;
        have += static_cast<std::size_t>(count);
    }
    return have;
}

Failure over_limit(long long content_length, long long read_total) {
    return {format_text("header.contentLength: %lld, readTotal:%lld > 10M", content_length, read_total)};
}

// Body of known length: what arrived behind the head, then the missing count straight into the body.
std::optional<Failure> read_sized_body(Source& source, std::string arrived, long long length, std::string& body,
                                       BodyProgress& progress) {
    if (static_cast<long long>(arrived.size()) > length)
        return Failure{format_text(translated("读取的数据大小:%zu, http header 返回的 Content-Length:%lld"), arrived.size(), length)};
    body = std::move(arrived);
    std::size_t have = body.size();
    body.resize(static_cast<std::size_t>(length));
    have = fill(source, body, have, body.size());  // each time exactly the missing count
    body.resize(have);
    progress.readTotal = static_cast<long long>(have);
    return std::nullopt;
}

// Body that ends when the peer closes the connection.
std::optional<Failure> read_body_until_close(Source& source, std::string arrived, std::string& body,
                                             BodyProgress& progress) {
    body = std::move(arrived);
    while (static_cast<long long>(body.size()) <= HTTP_BODY_LIMIT) {
        if (source.append(body, body.size() + HTTP_BUFFER_SIZE) <= 0) break;
    }
    progress.readTotal = static_cast<long long>(body.size());
    if (progress.readTotal > HTTP_BODY_LIMIT) return over_limit(-1, progress.readTotal);
    return std::nullopt;
}

// A chunk-size line: blanks, an optional 0x, hexadecimal digits, then
// blanks and an optional extension after ';'. Sizes above the body limit
// come back as the limit plus one.
std::optional<long long> parse_chunk_size(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) return std::nullopt;
    line.remove_prefix(at);
    if (starts_with_ignore_case(line, "0x")) line.remove_prefix(2);
    long long size = 0;
    std::size_t digits = 0;
    for (; digits < line.size(); ++digits) {
        char c = line[digits];
        int value = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (value < 0) break;
        size = std::min(HTTP_BODY_LIMIT + 1, size * 16 + value);
    }
    if (digits == 0) return std::nullopt;
    std::string_view rest = line.substr(digits);
    std::size_t extension = rest.find_first_not_of(" \t");
    if (extension != std::string_view::npos && rest[extension] != ';') return std::nullopt;
    return size;
}

Failure bad_chunk(std::string_view what) { return {translated("chunk 格式错误: ") + cut_text(what, 64)}; }

// After the last chunk: the trailer fields, ended by an empty line.
std::optional<Failure> read_chunk_trailer(Source& source, std::string& pending, BodyProgress& progress) {
    for (;;) {
        std::size_t end = pending.compare(0, 2, "\r\n") == 0 ? 2 : pending.find(HEAD_END);
        if (end != std::string::npos) {
            if (end != 2) end += HEAD_END.size();
            progress.isChunkReceiveCompleted = true;
            progress.bytes_left_over = pending.size() > end;
            return std::nullopt;
        }
        if (pending.size() >= HTTP_BUFFER_SIZE)
            return Failure{translated("读取完 HTTP_BUFFER_SIZE 长度, 也没有找到 chunk 最后一个结束符")};
        if (source.append(pending, HTTP_BUFFER_SIZE) <= 0) {
            return Failure{format_text(translated("读取chunk最后的结束符时出错: syCount:%zu, bufferSize:%zu, ret:%ld, errno:%d"),
                                       pending.size(), HTTP_BUFFER_SIZE - pending.size(), source.last.count,
                                       source.last.error)};
        }
    }
}

// The next chunk-size line, taken off `pending`.
std::variant<long long, Failure> read_chunk_size(Source& source, std::string& pending) {
    std::size_t line_end;
    while ((line_end = pending.find("\r\n")) == std::string::npos) {
        if (pending.size() >= HTTP_BUFFER_SIZE) return bad_chunk(pending);
        if (source.append(pending, HTTP_BUFFER_SIZE) <= 0) {
            return Failure{format_text(translated("下载图片失败3: 图片大小:%u, 实际接收到的文件大小:%zu, ret:%ld, errno:%d"),
                                       static_cast<unsigned>(-1), pending.size(), source.last.count,
                                       source.last.error)};
        }
    }
    std::string_view line = std::string_view(pending).substr(0, line_end);
    std::optional<long long> size = parse_chunk_size(line);
    if (!size) return bad_chunk(line);
    pending.erase(0, line_end + 2);
    return *size;
}

// Chunked body. A connection that ends inside a chunk leaves the body short;
// the completion check reports that.
std::optional<Failure> read_chunked_body(Source& source, std::string pending, std::string& body,
                                         BodyProgress& progress) {
    for (;;) {
        std::variant<long long, Failure> next = read_chunk_size(source, pending);
        if (Failure* failure = std::get_if<Failure>(&next)) return std::move(*failure);
        long long size = std::get<long long>(next);
        if (size == 0) return read_chunk_trailer(source, pending, progress);

        long long total = static_cast<long long>(body.size()) + size;
        if (total > HTTP_BODY_LIMIT) return over_limit(-1, total);
        std::size_t from_pending = std::min(static_cast<std::size_t>(size), pending.size());
        body.append(pending, 0, from_pending);
        pending.erase(0, from_pending);
        std::size_t have = body.size();
        body.resize(static_cast<std::size_t>(total));
        have = fill(source, body, have, HTTP_BUFFER_SIZE);
        progress.readTotal = static_cast<long long>(have);
        if (have < body.size()) {
            body.resize(have);
            return std::nullopt;
        }

        while (pending.size() < 2) {
            if (source.append(pending, HTTP_BUFFER_SIZE) <= 0) return std::nullopt;  // short: see completion
        }
        if (pending.compare(0, 2, "\r\n") != 0) return bad_chunk(translated("数据后缺少 CRLF"));
        pending.erase(0, 2);
    }
}

std::optional<Failure> read_body(Source& source, const HttpHeader& header, std::string arrived, std::string& body,
                                 BodyProgress& progress) {
    if (!header.malformed.empty()) return Failure{header.malformed};
    if (!header.contentEncoding.empty())
        return Failure{translated("暂不支持处理 header.contentEncoding:") + header.contentEncoding};
    if (header.contentLength > HTTP_BODY_LIMIT)
        return Failure{"header.contentLength: " + shortened(header.contentLengthText, LENGTH_ECHO_MAX) + translated(", 大于10M")};
    if (header.isChunked) return read_chunked_body(source, std::move(arrived), body, progress);
    if (header.contentLength >= 0) return read_sized_body(source, std::move(arrived), header.contentLength, body, progress);
    return read_body_until_close(source, std::move(arrived), body, progress);
}

std::string incomplete_message(bool keep_alive, long long file_size, const BodyProgress& progress, bool chunked,
                               const Received& last) {
    if (!keep_alive) {
        return format_text(translated("文件大小:%lld, 实际接收到的文件大小:%lld, ret:%ld, errno:%d"), file_size, progress.readTotal,
                           last.count, last.error);
    }
    std::string size = file_size < 0 ? std::string(translated("未定义")) : format_text("%lld", file_size);
    return format_text("(fileSize:%s, readTotal:%lld), (header.isChunked:%d, isChunkReceiveCompleted:%d)", size.c_str(),
                       progress.readTotal, chunked ? 1 : 0, progress.isChunkReceiveCompleted ? 1 : 0);
}

bool body_complete(bool keep_alive, const HttpHeader& header, const BodyProgress& progress, const Source& source) {
    if (header.isChunked) return progress.isChunkReceiveCompleted;
    if (header.contentLength >= 0) return progress.readTotal == header.contentLength;
    // Only an orderly close ends a body of unknown length; a time-out or a reset leaves it short.
    return !keep_alive && progress.readTotal >= 1 && source.closed_cleanly();
}

HttpReadOutcome fail(HttpReadOutcome outcome, std::string message) {
    outcome.response.ok = false;
    outcome.response.errorCode = HTTP_ERROR_ANSWER;
    outcome.response.errorMessage = std::move(message);
    outcome.response.body.clear();
    return outcome;
}

}  // namespace

HttpReadOutcome http_read_response(std::string_view request_url, bool keep_alive, const Receiver& receive) {
    HttpReadOutcome outcome;
    Source source{receive};
    std::string buffer;
    std::size_t head_end = std::string::npos;
    std::optional<int> status;

    // The head, after any interim (1xx) heads; bytes behind an interim head belong to the next one.
    for (;;) {
        while ((head_end = buffer.find(HEAD_END)) == std::string::npos) {
            if (buffer.size() >= HTTP_BUFFER_SIZE)
                return fail(std::move(outcome), translated("读取 HTTP_BUFFER_SIZE 字节, 还没有读取完整个 HTTP Head."));
            if (source.append(buffer, HTTP_BUFFER_SIZE) <= 0)
                return fail(std::move(outcome), incomplete_message(keep_alive, -1, {}, false, source.last));
        }
        status = status_code(buffer);
        if (!status || *status < 100 || *status >= 200) break;
        buffer.erase(0, head_end + HEAD_END.size());
    }

    outcome.response.header = buffer.substr(0, head_end);
    HttpHeader header = http_parse_header(request_url, outcome.response.header);
    if ((status == 301 || status == 302) && !header.location.empty()) {
        outcome.redirect = header.location;
        return outcome;
    }
    if (status == 404) return fail(std::move(outcome), translated("404 Not Found - 文件不存在"));
    if (status != 200) return fail(std::move(outcome), translated("返回错误的http状态码:") + std::string("\n") + cut_text(buffer, STATUS_ECHO_MAX));

    BodyProgress progress;
    std::string& body = outcome.response.body;
    if (std::optional<Failure> failure = read_body(source, header, buffer.substr(head_end + HEAD_END.size()), body, progress))
        return fail(std::move(outcome), std::move(failure->message));
    if (!body_complete(keep_alive, header, progress, source))
        return fail(std::move(outcome),
                    incomplete_message(keep_alive, header.contentLength, progress, header.isChunked, source.last));

    outcome.response.ok = true;
    outcome.reusable = keep_alive && !progress.bytes_left_over && !equals_ignore_case(header.connection, "close");
    return outcome;
}

}  // namespace corvane
