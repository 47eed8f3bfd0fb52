/*
 * Parses a response head line by line from just after the status line, keeping only
 * Content-Length, Transfer-Encoding, Location, Connection and Content-Encoding. Length problems
 * are recorded in malformed, and only the first one is kept; the body reader fails on any of them.
 * Location is turned into an absolute http or https address against the request URL, or left empty
 * so that no redirect follows.
 */
#include "net/http_header.h"

#include "net/url.h"
#include "support/language.h"
#include "support/text.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace corvane {

namespace {

// The scheme of an absolute reference ("ftp" of "ftp://x"), empty for a relative one.
std::string_view scheme_of(std::string_view reference) {
    std::size_t colon = reference.find(':');
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(reference[0])))
        return {};
    std::string_view scheme = reference.substr(0, colon);
    bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    // A character outside the scheme set before the colon, as in 'a b:c', makes the reference
    // relative.
    return valid ? scheme : std::string_view{};
}

// The redirect target for a Location value, or empty when it is not an http address.
std::string join_location(std::string_view request_url, std::string_view value) {
    if (value.empty()) return {};
    std::string_view scheme = scheme_of(value);
    if (!scheme.empty()) {
        // Any other scheme, such as ftp, yields empty, so the 3xx is not followed and ends as a
        // status failure.
        bool web = equals_ignore_case(scheme, "http") || equals_ignore_case(scheme, "https");
        return web ? std::string(value) : std::string();
    }
    std::optional<UrlParts> base = url_parse(request_url);
    if (!base) return {};
    if (value.substr(0, 2) == "//") {  // another host, same scheme
        return std::string(request_url.substr(0, request_url.find("//"))) + std::string(value);
    }

    bool path_in_url = request_url.size() > base->path.size() &&
                       request_url.substr(request_url.size() - base->path.size()) == base->path;
    std::string_view origin = path_in_url ? request_url.substr(0, request_url.size() - base->path.size())
                                          : request_url;
    if (value.front() == '/') return std::string(origin) + std::string(value);
    if (!path_in_url) return std::string(request_url) + "/" + std::string(value);
    // The last folder of the path proper; a '/' inside the query does not count.
    std::string_view path = base->path;
    path = path.substr(0, path.find_first_of("?#"));
    return std::string(origin) + std::string(path.substr(0, path.rfind('/') + 1)) + std::string(value);
}

bool is_plain_number(std::string_view text) {
    // Signs, blanks and empty text are refused, so '+5' or '-1' is malformed.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long long parse_length(std::string_view digits) {
    // Each step is capped, so 25 digits stay at 10^15, and the next multiply reaches at most
    // 10^16+9, which still fits.
    constexpr long long CAP = 1'000'000'000'000'000LL;  // far above any limit; keeps the value in range
    long long value = 0;
    for (char c : digits) value = std::min(CAP, value * 10 + (c - '0'));
    return value;
}

void note_malformed(HttpHeader& header, const char* what, std::string_view value) {
    // Only the first problem is recorded, with the offending value quoted up to 64 bytes.
    if (header.malformed.empty()) header.malformed = translated(what) + cut_text(value, 64);
}

void read_content_length(HttpHeader& header, std::string_view value, bool& seen) {
    if (!is_plain_number(value)) return note_malformed(header, N_("header.contentLength 不是数字: "), value);
    long long length = parse_length(value);
    // A repeat is accepted only with the same number: '10' then '010' agree, and the later text is
    // kept.
    if (seen && length != header.contentLength)
        return note_malformed(header, N_("header.contentLength 重复且不一致: "), value);
    header.contentLength = length;
    header.contentLengthText = value;
    seen = true;
}

void read_transfer_encoding(HttpHeader& header, std::string_view value) {
    // Only the exact value chunked, in any case, is understood; a list such as 'gzip, chunked' is
    // marked malformed.
    if (equals_ignore_case(value, "chunked"))
        header.isChunked = true;
    else
        note_malformed(header, N_("暂不支持处理 Transfer-Encoding:"), value);
}

}  // namespace

std::string cut_text(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    std::size_t end = max_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // continuation byte
    return std::string(text.substr(0, end));
}

HttpHeader http_parse_header(std::string_view request_url, std::string_view head) {
    HttpHeader header;
    bool length_seen = false;
    // Each CR and LF ends a line on its own, so a CRLF yields an empty line, which has no colon
    // and is skipped. A head with neither character skips the loop entirely.
    std::size_t line_start = head.find_first_of("\r\n");  // the status line carries no field
    while (line_start != std::string_view::npos && line_start < head.size()) {
        std::size_t line_end = head.find_first_of("\r\n", line_start);
        std::string_view line = head.substr(line_start, line_end == std::string_view::npos ? std::string_view::npos
                                                                                           : line_end - line_start);
        line_start = line_end == std::string_view::npos ? line_end : line_end + 1;

        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        std::string_view value = trim(line.substr(colon + 1));
        if (equals_ignore_case(name, "Content-Length")) {
            read_content_length(header, value, length_seen);
        } else if (equals_ignore_case(name, "Transfer-Encoding")) {
            read_transfer_encoding(header, value);
        } else if (equals_ignore_case(name, "Location")) {
            // A later Location replaces an earlier one, as do repeated Connection and
            // Content-Encoding fields.
            header.location = cut_text(join_location(request_url, value), LOCATION_MAX);
        } else if (equals_ignore_case(name, "Connection")) {
            header.connection = cut_text(value, CONNECTION_MAX);
        } else if (equals_ignore_case(name, "Content-Encoding")) {
            header.contentEncoding = cut_text(value, CONTENT_ENCODING_MAX);
        }
    }
    // This check runs after all lines, because the two fields may come in either order.
    if (length_seen && header.isChunked)
        note_malformed(header, N_("header 同时含有 Content-Length 和 Transfer-Encoding: chunked"), "");
    return header;
}

}  // namespace corvane
