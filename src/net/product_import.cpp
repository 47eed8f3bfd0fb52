/*
 * Runs the product import on the calling thread. import_product_images trims the address and picks
 * either the direct way (the shop's product data) or the service way (an address list from the
 * picture-list service), and both end in download_product_pictures. Each address is fetched,
 * written by store_picture to an exclusively created file in the temporary folder, and handed to
 * the sink. Before every download the sink is asked whether to stop or whether the album is full.
 * Failures become either an ImportMessage in the outcome or a line through sink.information, and a
 * failed request while a stop is requested goes unreported.
 */
#include "net/product_import.h"

#include "net/service_address.h"
#include "net/url.h"
#include "support/encoding.h"
#include "support/language.h"
#include "support/numbers.h"
#include "support/text.h"
#include "support/unique_fd.h"
#include "support/version.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {

namespace {

inline constexpr int RANDOM_NAME_ATTEMPTS = 20;  // random numbers tried before the counter takes over

// Messages built here use the translated notice title and the warning icon.
ImportMessage notice(std::string text) { return {translated("提示"), MessageIcon::Warning, std::move(text)}; }

// A text of the server's shown in a message box: an answer of any size keeps
// the box readable and on the screen.
std::string server_text(std::string_view text) { return excerpt(text); }

// Case-sensitive, unlike is_picture_download_address.
bool is_list_line(std::string_view line) { return starts_with(line, "http://") || starts_with(line, "https://"); }

struct DownloadFile {
    UniqueFd fd;
    std::string path;
};

// A new file "HH-MM-SS-NNN.jpg" in `folder`, created exclusively: a name that
// exists already (file, link or anything else) is never reused. A few random
// numbers from 100 to 999 are tried, then a counter from 1000 on that widens
// as it goes, so names never run out however many pictures a second brings.
Result<DownloadFile> create_download_file(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    // "HH-MM-SS" is 8 characters, well inside the 16-byte buffer.
    std::strftime(clock, sizeof clock, "%H-%M-%S", &local);
    for (long long attempt = 0;; ++attempt) {
        // Attempts 0 to 19 draw random numbers, which may repeat. From attempt 20 the number is
        // 1000 plus the surplus, so attempt 25 tries 1005, and from 10000 on the number has five
        // digits.
        long long number = attempt < RANDOM_NAME_ATTEMPTS ? random_between(100, 999)
                                                          : 1000 + (attempt - RANDOM_NAME_ATTEMPTS);
        std::string path = folder + "/" + clock + "-" + std::to_string(number) + ".jpg";
        // O_EXCL refuses any existing name and O_NOFOLLOW refuses a symbolic link in the last path
        // step; mode 0600 leaves the file readable and writable only by its owner.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) return DownloadFile{UniqueFd(fd), std::move(path)};
        // Only EEXIST leads to another name. Any other error ends the loop with the path and
        // errno, so the loop runs until a file is made or a different error occurs.
        if (errno != EEXIST) return Error{ErrorKind::Io, path, errno};
    }
}

// A full disk is the usual cause and gets the usual words; any other cause is named.
std::string write_failure_text(const std::string& path, int cause) {
    const std::string failed = translated("文件写入数据失败:") + std::string("\r\n") + path + "\r\n";
    // A cause of 0, such as when no errno was recorded, is treated like a full disk.
    if (cause == ENOSPC || cause == EDQUOT || cause == 0) return failed + translated("可能是磁盘可用空间不足。");
    return failed + std::strerror(cause);
}

// The picture's file, or nothing (with the reason in the information window).
std::optional<std::string> store_picture(const std::string& body, const ProductImportContext& context,
                                         ProductImportSink& sink) {
    Result<DownloadFile> file = create_download_file(context.tempDir);
    if (!file) {
        // The error's text is what create_download_file stored there, the path it last tried.
        sink.information(write_failure_text(file.message(), file.error().sysErrno));
        return std::nullopt;
    }
    Status written = write_all(file->fd.get(), body);
    // The descriptor is closed in every case before the file is removed or handed on.
    file->fd.reset();
    if (!written) {
        unlink(file->path.c_str());  // a cut picture would enter the album half drawn
        sink.information(write_failure_text(file->path, written.error().sysErrno));
        return std::nullopt;
    }
    return std::move(file->path);
}

ProductImportOutcome download_list(const std::vector<std::string>& addresses, const ProductImportContext& context,
                                   ProductImportSink& sink) {
    ProductImportOutcome outcome;
    if (addresses.empty()) {
        outcome.message = notice(translated(PRODUCT_LIST_EMPTY));
        return outcome;
    }
    // `downloaded` is set even if every picture later fails; only an empty list gets a notice
    // instead.
    outcome.downloaded = true;
    outcome.downloads = download_product_pictures(addresses, context, sink);
    return outcome;
}

ProductImportOutcome import_via_service(const ProductImportContext& context, std::string_view product_url,
                                        int picture_type, ProductImportSink& sink) {
    ProductImportOutcome outcome;
    ImportMessage failure{translated("错误"), MessageIcon::Error, translated(PRODUCT_SERVICE_FAILED)};
    // With no base address nothing is requested, and the generic failure message is returned.
    if (context.serviceBaseUrl.empty()) {
        outcome.message = failure;
        return outcome;
    }
    sink.status(translated(PRODUCT_LIST_STATUS));
    HttpResponse response = http_request(
        product_list_request_address(context.serviceBaseUrl, context.sid, product_url, picture_type),
        context.listOptions);
    if (!response.ok) {
        // A failed request during a stop ends quietly with an empty outcome.
        if (!sink.stop_requested()) outcome.message = failure;
        return outcome;
    }
    ProductListAnswer answer = read_product_list_answer(response.body);
    if (answer.message) {
        // The service's own text is shown shortened by server_text.
        outcome.message = notice(server_text(*answer.message));
        return outcome;
    }
    return download_list(answer.addresses, context, sink);
}

ProductImportOutcome import_direct(const ProductImportSettings& settings, const ProductImportContext& context,
                                   std::string_view product_url, int picture_type, ProductImportSink& sink) {
    ProductImportOutcome outcome;
    std::optional<std::string> item_id = extract_item_id(product_url);
    if (!item_id) {
        outcome.message = notice(translated(PRODUCT_ADDRESS_INVALID));
        return outcome;
    }
    std::optional<std::string> address = product_data_address(settings.layout, settings.shopDataUrl, *item_id);
    sink.status(translated(PRODUCT_LIST_STATUS));
    // With no valid data address no request is made. The empty response fails with the
    // invalid-address text and is reported like a failed fetch, but with an empty header.
    HttpResponse response = address ? http_request(*address, context.listOptions) : HttpResponse{};
    if (!address) response.errorMessage = translated("网址不符合规范");
    if (!response.ok && sink.stop_requested()) return outcome;
    if (!response.ok) {
        outcome.message = ImportMessage{translated("错误"), MessageIcon::Error,
                                        translated("获取宝贝图片列表时出错:") + std::string("\n\n") +
                                            server_text(response.header) + "\n\n" + server_text(response.errorMessage)};
        return outcome;
    }
    ProductDataAnswer answer = read_product_data(response.body, settings.layout, picture_type);
    if (answer.refusal) {
        // The not-JSON text comes from this program and is shown whole, under the error title with
        // a warning icon; a shop refusal is shortened as a notice.
        outcome.message = answer.not_json ? ImportMessage{translated("错误"), MessageIcon::Warning, *answer.refusal}
                                          : notice(server_text(*answer.refusal));
        return outcome;
    }
    // A success without data ends with no message and no downloads.
    if (answer.no_data) return outcome;
    return download_list(answer.addresses, context, sink);
}

}  // namespace

std::string product_progress_text(int number, int total) {
    // The translated format must keep its two %d in this order, because both numbers are passed to
    // format_text.
    return format_text(translated("加载宝贝图片: %d / %d"), number, total);
}

std::string product_list_request_address(std::string_view base_url, std::string_view sid,
                                         std::string_view product_url, int picture_type) {
    // The sid and the product address are URL-encoded; the version and the picture type go in as
    // they are, and the address ends with '&'.
    return service_address(base_url, SERVICE_PRODUCT_LIST_PATH) + "?v=" + program_version() +
           "&sid=" + url_encode(sid) + "&baobeiURL=" + url_encode(product_url) + "&m=" +
           std::to_string(picture_type) + "&";
}

ProductListAnswer read_product_list_answer(std::string_view body) {
    ProductListAnswer answer;
    if (is_list_line(body)) {
        std::optional<std::string_view> cursor = body;
        while (std::optional<std::string_view> line = next_token(cursor, "\n")) {
            if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
            if (!is_list_line(*line)) break;
            answer.addresses.emplace_back(*line);
        }
        return answer;
    }
    // A body that is only blank (it should begin with a line feed) is an empty list.
    if (!trim(body).empty() && body.front() != '\n') answer.message = valid_utf8(body);
    // Any other text, after valid_utf8, becomes the message, and the address list stays empty.
    return answer;
}

bool is_picture_download_address(std::string_view address) {
    bool web = starts_with_ignore_case(address, "http://") || starts_with_ignore_case(address, "https://") ||
               starts_with(address, "//");
    // The scheme test ignores case, and url_parse must also accept the address.
    return web && url_parse(address).has_value();
}

ProductDownloadOutcome download_product_pictures(const std::vector<std::string>& addresses,
                                                 const ProductImportContext& context, ProductImportSink& sink) {
    ProductDownloadOutcome outcome;
    const int total = static_cast<int>(addresses.size());
    for (int number = 1; number <= total; ++number) {
        // Stop is checked before the album limit, so a stop is never reported as the limit.
        if (sink.stop_requested()) {
            outcome.stopped = true;
            break;
        }
        if (sink.album_full()) {
            // If a stop arrives while the album is full, the outcome is a stop, not the limit.
            outcome.limitReached = !sink.stop_requested();
            outcome.stopped = !outcome.limitReached;
            break;
        }
        const std::string& address = addresses[number - 1];
        HttpResponse response;
        if (is_picture_download_address(address)) {
            response = http_request(address, context.pictureOptions);
        } else {
            // An address that fails the test is never requested and is reported like a failed
            // download.
            response.errorMessage = translated("网址不符合规范");
        }
        if (!response.ok && sink.stop_requested()) {
            outcome.stopped = true;
            break;
        }
        if (!response.ok) {
            sink.information(translated("下载宝贝图片失败:") + std::string("\r\n") + address + "\r\n" +
                             translated("返回的错误信息:") + "\r\n" + response.errorMessage + "\r\n");
            continue;
        }
        // An empty body is skipped without a file or a report.
        if (response.body.empty()) continue;
        std::optional<std::string> path = store_picture(response.body, context, sink);
        if (!path) continue;
        // `added` counts only stored pictures, while `number` stays the position in the list, so
        // numbers skip where pictures were dropped.
        ++outcome.added;
        sink.picture_ready(*path, address, number, total);
    }
    return outcome;
}

ProductImportOutcome import_product_images(const ProductImportSettings& settings, const ProductImportContext& context,
                                           std::string_view product_url, int picture_type, ProductImportSink& sink) {
    product_url = trim(product_url);
    if (product_url.empty()) return {};
    // Any mode other than IMPORT_MODE_DIRECT takes the service way.
    if (settings.importMode == IMPORT_MODE_DIRECT) {
        return import_direct(settings, context, product_url, picture_type, sink);
    }
    return import_via_service(context, product_url, picture_type, sink);
}

}  // namespace corvane
