#pragma once
// The product import: finds the picture addresses of a shop's product page,
// through the maker's picture-list service or the shop's own product data,
// downloads them into the temporary folder and hands each file to the
// caller, which adds it to the album. Blocking; run it off the GUI thread.
#include "net/http_client.h"
#include "net/product_data.h"
#include "model/service_records.h"
#include "support/language.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Where the services are and who asks.
struct ProductImportContext {
    std::string serviceBaseUrl;  // empty: the service way fails without a call
    std::string sid;
    std::string tempDir;  // downloads go here
    HttpOptions listOptions;
    HttpOptions pictureOptions;
};

inline constexpr std::string_view PRODUCT_LIST_STATUS = N_("获取宝贝图片列表...");
inline constexpr std::string_view PRODUCT_LIST_EMPTY = N_("宝贝图片列表为空");
inline constexpr std::string_view PRODUCT_ADDRESS_INVALID = N_("输入的宝贝地址不符合规范！");
inline constexpr std::string_view PRODUCT_SERVICE_FAILED =
    N_("获取宝贝图片列表时出错，可以重试一次，或进入官网联系我们的客服。");

// The receiver of the import's progress. Called on the import's thread.
class ProductImportSink {
public:
    virtual ~ProductImportSink() = default;
    // The status-bar text while the list is fetched.
    virtual void status(const std::string& text) {}
    // Asked before each download: true ends the import with the limit message.
    virtual bool album_full() = 0;
    // A picture file from `address` is in place: add it to the album. `number` of `total`.
    virtual void picture_ready(const std::string& path, const std::string& address, int number, int total) = 0;
    // A line for the information window.
    virtual void information(const std::string& text) = 0;
    // True ends the import before the next download; a request that fails
    // once it is true was cut short on purpose and is not reported.
    virtual bool stop_requested() { return false; }
};

// "加载宝贝图片: n / total"
std::string product_progress_text(int number, int total);

// The service way's request for `product_url` (already trimmed).
std::string product_list_request_address(std::string_view base_url, std::string_view sid,
                                         std::string_view product_url, int picture_type);

// The service's answer: a list of addresses up to the first line that is not
// one, an empty list, or a message of its own.
struct ProductListAnswer {
    std::vector<std::string> addresses;
    std::optional<std::string> message;  // the service's text to show; addresses then empty
};
ProductListAnswer read_product_list_answer(std::string_view body);

// True for the addresses pictures are fetched from: "http://", "https://" or
// "//" (plain HTTP), with a host the client accepts.
bool is_picture_download_address(std::string_view address);

// Downloads `addresses` in order into new files of `temp_dir` and hands each to the sink.
ProductDownloadOutcome download_product_pictures(const std::vector<std::string>& addresses,
                                                 const ProductImportContext& context, ProductImportSink& sink);

// The whole import of `product_url` (trimmed here; an empty one does nothing).
ProductImportOutcome import_product_images(const ProductImportSettings& settings, const ProductImportContext& context,
                                           std::string_view product_url, int picture_type, ProductImportSink& sink);

}  // namespace corvane
