/*
 * Tests product picture import from end to end against a Routes service. The pure helpers come
 * first: finding the item number in a product address, stripping "_.webp", filling a data
 * template, reading the JSON of the two layouts and reading a service's plain-text list.
 * import_product_images takes one of two ways. With default settings it asks serviceBaseUrl's
 * baobei path for a list of addresses. With direct settings it fills the shop data template with
 * the item number and reads the JSON answer. Results reach a ProductImportSink through status,
 * picture_ready and information calls, and album_full lets the sink stop the import. Failures come
 * back as a message with caption, icon and text.
 */
#include "net/product_import.h"
#include "net/socket_pool.h"
#include "net/url.h"
#include "routes.h"

#include "../support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::Routes;
using testing::TempFolder;
using testing::slurp;

TEST(ProductAddress, ItemNumberFollowsTheOrderOfPreference) {
    struct Case {
        const char* address;
        std::optional<std::string> id;
    };
    // The order of preference is "?id=" anywhere, then "&id=", then item_num_id. The case
    // "item_num_id=777&id=5" yields 5. A value may be digits with an optional leading minus and
    // one decimal point. An empty value, letters or a second point yields nothing. "xid=" does not
    // count, because the key must follow '?' or '&'.
    const Case cases[] = {
        {"https://item.shop.com/item.htm?spm=a&id=222&x=1", "222"},
        {"https://item.shop.com/item.htm?spm=a&id=222&b?id=111", "111"},  // "?id=" wins wherever it stands
        {"https://item.shop.com/item.htm?id=12a45", std::nullopt},        // letters
        {"https://item.shop.com/item.htm?id=&x=1", std::nullopt},
        {"https://item.shop.com/item.htm?id=-12.5", "-12.5"},
        {"https://item.shop.com/item.htm?id=1.2.3", std::nullopt},
        {"https://m.shop.com/i.htm?a=1&item_num_id=777", "777"},
        {"https://m.shop.com/i.htm?item_num_id=777&id=5", "5"},
        {"https://item.shop.com/item.htm?xid=5", std::nullopt},
        {"https://item.shop.com/item.htm", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(extract_item_id(c.address), c.id) << c.address;
    // At most 63 characters are read.
    EXPECT_EQ(extract_item_id("?id=" + std::string(70, '9')), std::string(63, '9'));
}

TEST(ProductAddress, WebpSuffixIsStrippedInAnyCase) {
    // Only the trailing "_.webp" is removed, whatever its letter case, which leaves the ".jpg"
    // before it.
    for (std::string address : {"http://p/a.jpg_.webp", "http://p/a.jpg_.WEBP", "http://p/a.jpg_.WeBp"}) {
        strip_webp_suffix(address);
        EXPECT_EQ(address, "http://p/a.jpg");
    }
    // Without the '_' the ending is not the stripped form, so the address stays as it is.
    std::string kept = "http://p/a.webp";
    strip_webp_suffix(kept);
    EXPECT_EQ(kept, "http://p/a.webp");
}

TEST(ProductAddress, LayoutBTemplateTakesExactlyOneBlank) {
    // Layout A appends the item number and '&' to the template as it stands. Layout B fills the
    // template printf-style, where "%%" becomes a literal '%'.
    EXPECT_EQ(product_data_address(ProductLayout::A, "http://d/x?id=", "42"), "http://d/x?id=42&");
    EXPECT_EQ(product_data_address(ProductLayout::B, "http://d/x?data=%%7B%s%%7D&t=1", "42"),
              "http://d/x?data=%7B42%7D&t=1");
    // A layout B template needs exactly one %s and no other conversion. These are refused: %n, %d
    // or %x, a second %s, no %s at all, and a lone '%' at the end.
    for (const char* refused : {"http://d/%n%n%s", "http://d/%s%s", "http://d/x", "http://d/%d?%s", "http://d/%s%",
                                "http://d/%x%s"}) {
        EXPECT_EQ(product_data_address(ProductLayout::B, refused, "42"), std::nullopt) << refused;
    }
    // In these two cases a template with a %s blank selects layout B, and the one without selects
    // A.
    EXPECT_EQ(choose_product_layout("http://hws.m.taobao.com/cache/wdetail/5.0/?id="), ProductLayout::A);
    EXPECT_EQ(choose_product_layout("http://d/x?%s"), ProductLayout::B);
}

// In layout A, main pictures come from itemInfoModel.picsPath, and the number 7 there is skipped.
// Colour pictures come only from the skuProps entry whose propId is the string "1627207". The size
// property 20509 and the entry with a numeric propId contribute nothing, and a value without
// imgUrl is skipped.
const char* LAYOUT_A = R"({"ret":["SUCCESS::调用成功"],"data":{
  "itemInfoModel":{"picsPath":["http://p/m1.jpg","http://p/m2.jpg_.webp",7]},
  "skuModel":{"skuProps":[{"propId":"20509","values":[{"imgUrl":"http://p/size.jpg"}]},
                          {"propId":1627207},
                          {"propId":"1627207","values":[{"imgUrl":"http://p/c1.jpg"},{"name":"no picture"},
                                                        {"imgUrl":"http://p/c2.jpg"}]}]}}})";

// In layout B, main pictures sit under item.images and colour pictures under skuBase.props by pid.
// The last "ret" entry is SUCCESS, and that entry is the one that decides. Addresses without a
// scheme are returned as written.
const char* LAYOUT_B = R"({"ret":["FAIL::x","SUCCESS::ok"],"data":{
  "item":{"images":["//p/m1.jpg"]},
  "skuBase":{"props":[{"pid":"1627207","values":[{"image":"//p/c1.jpg_.webp"}]}]}}})";

TEST(ProductData, MainPicturesComeBeforeColourPictures) {
    using V = std::vector<std::string>;
    EXPECT_EQ(read_product_data(LAYOUT_A, ProductLayout::A, PICTURES_MAIN).addresses,
              (V{"http://p/m1.jpg", "http://p/m2.jpg"}));
    EXPECT_EQ(read_product_data(LAYOUT_A, ProductLayout::A, PICTURES_COLOUR).addresses,
              (V{"http://p/c1.jpg", "http://p/c2.jpg"}));
    EXPECT_EQ(read_product_data(LAYOUT_A, ProductLayout::A, PICTURES_MAIN_AND_COLOUR).addresses,
              (V{"http://p/m1.jpg", "http://p/m2.jpg", "http://p/c1.jpg", "http://p/c2.jpg"}));
    // The "_.webp" on c1 is stripped in layout B too.
    EXPECT_EQ(read_product_data(LAYOUT_B, ProductLayout::B, PICTURES_MAIN_AND_COLOUR).addresses,
              (V{"//p/m1.jpg", "//p/c1.jpg"}));
    // No colour variants: nothing, and no refusal.
    ProductDataAnswer none = read_product_data(LAYOUT_B, ProductLayout::A, PICTURES_COLOUR);
    EXPECT_TRUE(none.addresses.empty());
    EXPECT_FALSE(none.refusal);
}

TEST(ProductData, RefusalsSayWhy) {
    struct Case {
        const char* body;
        std::optional<std::string> refusal;
    };
    // The refusal is taken from the last string in "ret", and non-string entries such as 1 and
    // null are passed over. Certain not-found texts map to one fixed message. Any other text is
    // passed on raw. Without "ret" the whole body becomes the refusal. SUCCESS without data gives
    // no refusal but sets no_data, and a body that is not JSON gives a fixed parse message.
    const Case cases[] = {
        {R"({"ret":["FAIL_SYS::宝贝不存在"]})", "宝贝不存在或已被删除！"},
        {R"({"ret":["ERR::a","ERR::商品已被删除"]})", "宝贝不存在或已被删除！"},
        {R"({"ret":["ERR::没有找到宝贝","ERR::busy"]})", "ERR::busy"},  // the last one decides
        {R"({"ret":[1,"ERR::limited",null]})", "ERR::limited"},
        {R"({"msg":"nope"})", R"({"msg":"nope"})"},
        {R"({"ret":["SUCCESS"]})", std::nullopt},  // success without data: silent (no_data)
        {"<html>", "无法解析宝贝的JSON数据，请检查宝贝地址输入是否正确。"},
    };
    for (const Case& c : cases) {
        ProductDataAnswer answer = read_product_data(c.body, ProductLayout::A, PICTURES_MAIN);
        EXPECT_EQ(answer.refusal, c.refusal) << c.body;
        EXPECT_TRUE(answer.addresses.empty());
        // In every case here, no_data is set exactly when there is no refusal.
        EXPECT_EQ(answer.no_data, !c.refusal) << c.body;
    }
    std::string long_ret = R"({"ret":[")" + std::string(2000, 'x') + R"("]})";
    // A 2000-byte ret text is cut to 1023 bytes rather than passed on whole.
    EXPECT_EQ(read_product_data(long_ret, ProductLayout::A, PICTURES_MAIN).refusal->size(), 1023u);
}

TEST(ProductList, ServiceAnswerEndsAtTheFirstOtherLine) {
    using V = std::vector<std::string>;
    ProductListAnswer list = read_product_list_answer("http://p/1.jpg\r\nhttps://p/2.jpg\nnot an address\nhttp://p/4\n");
    EXPECT_EQ(list.addresses, (V{"http://p/1.jpg", "https://p/2.jpg"}));
    EXPECT_FALSE(list.message);
    // An empty line also ends the list.
    EXPECT_EQ(read_product_list_answer("http://p/1.jpg\n\nhttp://p/3.jpg").addresses, (V{"http://p/1.jpg"}));
    // An empty first line yields neither a message nor addresses.
    EXPECT_FALSE(read_product_list_answer("\nhttp://p/1.jpg").message);
    EXPECT_TRUE(read_product_list_answer("\nhttp://p/1.jpg").addresses.empty());
    // A first line that is not an address becomes the message.
    EXPECT_EQ(read_product_list_answer("服务暂停").message, "服务暂停");
    EXPECT_EQ(read_product_list_answer("HTTP://p/1.jpg").message, "HTTP://p/1.jpg");  // case as written
}

// Records what the import hands over, with room for `free` more pictures.
struct RecordingSink : ProductImportSink {
    explicit RecordingSink(int free = 1000) : free(free) {}
    void status(const std::string& text) override { statuses.push_back(text); }
    // picture_ready spends one free slot per saved picture. The import sees the album as full once
    // free reaches 0.
    bool album_full() override { return free == 0; }
    void picture_ready(const std::string& path, const std::string& address, int number, int total) override {
        --free;
        files.push_back(path);
        // The progress strings are built with product_progress_text, so tests compare the exact
        // texts for each number and total.
        progress.push_back(product_progress_text(number, total));
    }
    void information(const std::string& text) override { lines.push_back(text); }

    int free;
    std::vector<std::string> statuses, files, progress, lines;
};

class ProductImport : public ::testing::Test {
protected:
    // Clearing the socket pool here and in TearDown keeps pooled connections from one test's
    // server out of the next test.
    void SetUp() override {
        socket_pool_clear();
        // The service way therefore requests /svc/baobei on this fixture's Routes. The space in
        // sid checks its encoding as '+' in the query.
        context.serviceBaseUrl = routes.base() + "svc";
        context.sid = "s 1";
        context.tempDir = temp.path();
        context.listOptions.deadline = 10s;
        context.pictureOptions.deadline = 10s;
        // Each picture's body is its own name, so a saved file's content shows which address it
        // came from.
        for (const char* name : {"m1", "m2", "c1", "c2"}) routes.set(std::string("/p/") + name + ".jpg", name);
    }
    void TearDown() override { socket_pool_clear(); }

    ProductImportSettings direct(ProductLayout layout, std::string shop_data_url) const {
        // Default-constructed settings, passed as {} in the tests, select the service way. This
        // helper builds the direct way with a given layout and template.
        return {IMPORT_MODE_DIRECT, std::move(shop_data_url), DIALOG_MODE_ALL_TYPES, layout};
    }
    std::string picture(const char* name) const { return routes.url(std::string("/p/") + name + ".jpg"); }

    Routes routes;
    TempFolder temp;
    ProductImportContext context;
    RecordingSink sink;
};

TEST_F(ProductImport, ServiceWayDownloadsTheListedPicturesIntoNewFiles) {
    // The list answer stops at the "end" line, so c1 after it is never listed and only two
    // pictures are fetched.
    routes.set("/svc/baobei", picture("m1") + "\r\n" + picture("m2") + "\r\nend\r\n" + picture("c1"));
    // The surrounding spaces and CRLF are trimmed before the address is sent.
    std::string address = "  https://item.shop.com/item.htm?id=5&名=x \r\n";
    ProductImportOutcome outcome = import_product_images({}, context, address, PICTURES_MAIN_AND_COLOUR, sink);

    EXPECT_FALSE(outcome.message);
    EXPECT_TRUE(outcome.downloaded);
    EXPECT_EQ(outcome.downloads.added, 2);
    EXPECT_EQ(sink.statuses, std::vector<std::string>{"获取宝贝图片列表..."});
    EXPECT_EQ(sink.progress, (std::vector<std::string>{"加载宝贝图片: 1 / 2", "加载宝贝图片: 2 / 2"}));
    ASSERT_EQ(sink.files.size(), 2u);
    // Saved files are named HH-MM-SS-NNN.jpg in tempDir, with a three-digit counter from 100 up.
    const std::regex name(R"(\d\d-\d\d-\d\d-[1-9]\d\d\.jpg)");
    for (const std::string& file : sink.files) {
        EXPECT_EQ(std::filesystem::path(file).parent_path(), temp.path());
        EXPECT_TRUE(std::regex_match(std::filesystem::path(file).filename().string(), name)) << file;
    }
    EXPECT_EQ(slurp(sink.files[0]), "m1");
    EXPECT_EQ(slurp(sink.files[1]), "m2");
    // The address goes as its trimmed GBK bytes, the picture type behind it.
    ASSERT_FALSE(routes.asked().empty());
    EXPECT_EQ(routes.asked()[0], "/svc/baobei?v=6.5&sid=s+1&baobeiURL=" +
                                     url_encode_bytes("https://item.shop.com/item.htm?id=5&\xC3\xFB=x") + "&m=2&");
}

TEST_F(ProductImport, ServiceWayFailures) {
    struct Case {
        // With no body set, the path is unknown to Routes, so it answers 404 with an empty body.
        const char* body;  // nullptr: the service is missing (404)
        const char* caption;
        MessageIcon icon;
        const char* text;
    };
    // A 404 gives an error message with a fixed text. A list whose first line is empty gives the
    // warning for an empty list. A plain-text first line is shown as a warning, word for word.
    const Case cases[] = {
        {nullptr, "错误", MessageIcon::Error, "获取宝贝图片列表时出错，可以重试一次，或进入官网联系我们的客服。"},
        {"\nnothing", "提示", MessageIcon::Warning, "宝贝图片列表为空"},
        {"宝贝地址错误", "提示", MessageIcon::Warning, "宝贝地址错误"},
    };
    for (const Case& c : cases) {
        Routes service;
        if (c.body) service.set("/baobei", c.body);
        // This Routes has no "svc" prefix, so the service way asks for /baobei on it.
        context.serviceBaseUrl = service.base();
        ProductImportOutcome outcome = import_product_images({}, context, "http://x/?id=1", PICTURES_MAIN, sink);
        ASSERT_TRUE(outcome.message) << c.text;
        EXPECT_EQ(outcome.message->caption, c.caption);
        EXPECT_EQ(outcome.message->icon, c.icon);
        EXPECT_EQ(outcome.message->text, c.text);
        EXPECT_FALSE(outcome.downloaded);
    }
    // Without a configured service nothing is asked, and the import says it failed.
    context.serviceBaseUrl.clear();
    ProductImportOutcome outcome = import_product_images({}, context, "http://x/?id=1", PICTURES_MAIN, sink);
    EXPECT_EQ(outcome.message->text, PRODUCT_SERVICE_FAILED);
    // An empty address does nothing at all.
    EXPECT_FALSE(import_product_images({}, context, " \t\r\n", PICTURES_MAIN, sink).message);
}

// A megabyte of text from either way keeps the message box readable and on the screen.
TEST_F(ProductImport, LongAnswersAreShownAsAnExcerpt) {
    const std::string words = "服务暂停 " + std::string(1 << 20, 'x');
    routes.set("/svc/baobei", words);
    routes.set("/data", R"({"msg":")" + words + R"("})");
    // Both ways are checked: {} takes the service way, whose list is the long text. The direct way
    // through /data gets JSON without "ret", so the whole body becomes the refusal. Either text is
    // cut to at most 400 bytes and 9 line breaks and ends with "…".
    const ProductImportSettings ways[] = {{}, direct(ProductLayout::A, routes.url("/data?id="))};
    for (const ProductImportSettings& way : ways) {
        ProductImportOutcome outcome = import_product_images(way, context, "http://x/?id=1", PICTURES_MAIN, sink);
        ASSERT_TRUE(outcome.message);
        const std::string& text = outcome.message->text;
        EXPECT_LE(text.size(), 400u);
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 9);
        EXPECT_NE(text.find("服务暂停 xxx"), std::string::npos);
        EXPECT_TRUE(text.ends_with("…"));
    }
}

TEST_F(ProductImport, DirectWayNumbersMainAndColourPicturesInOneSequence) {
    std::string data = std::string(LAYOUT_A);
    // The sample's addresses are swapped for the local server's so the four downloads succeed. m2
    // keeps its "_.webp" in the body, and the import has to strip it.
    for (const char* name : {"m1", "m2", "c1", "c2"}) {
        std::string from = std::string("http://p/") + name + ".jpg";
        data.replace(data.find(from), from.size(), picture(name));
    }
    routes.set("/data", data);
    ProductImportOutcome outcome = import_product_images(direct(ProductLayout::A, routes.url("/data?id=")), context,
                                                         "https://item.shop.com/item.htm?id=42", PICTURES_MAIN_AND_COLOUR,
                                                         sink);
    EXPECT_FALSE(outcome.message);
    ASSERT_EQ(sink.files.size(), 4u);
    EXPECT_EQ(slurp(sink.files[1]), "m2");  // "_.webp" was stripped before the download
    EXPECT_EQ(slurp(sink.files[2]), "c1");
    // Main and colour pictures share one count, so the last progress text shows 4 of 4.
    EXPECT_EQ(sink.progress.back(), "加载宝贝图片: 4 / 4");
    // Layout A appended "42&" to the template "/data?id=".
    EXPECT_EQ(routes.asked()[0], "/data?id=42&");
}

TEST_F(ProductImport, DirectWayFailures) {
    routes.set("/gone", R"({"ret":["FAIL_BIZ::宝贝不存在"]})");
    routes.set("/busy", R"({"ret":["FAIL_SYS::系统繁忙"]})");
    routes.set("/html", "<html></html>");
    routes.set("/nocolour", R"({"ret":["SUCCESS::调用成功"],"data":{"item":{"images":[]}}})");
    struct Case {
        std::string shop_data_url;
        const char* product;
        const char* caption;
        MessageIcon icon;
        std::string text;
    };
    const std::string good = "https://item.shop.com/item.htm?id=42";
    // The item number "4x2" is refused before any request. A 404 shows the raw reply head and
    // body. The "%n" template is refused before fetching and reports with an Error icon. HTML
    // gives the parse text with a Warning icon under the error caption. Known not-found texts map
    // to a fixed message, and others such as the busy text are shown raw. Layout B data without
    // skuBase asked for colour pictures gives the empty-list warning.
    const Case cases[] = {
        {routes.url("/gone?id=%s"), "https://item.shop.com/item.htm?id=4x2", "提示", MessageIcon::Warning,
         "输入的宝贝地址不符合规范！"},
        {routes.url("/missing?id=%s"), good.c_str(), "错误", MessageIcon::Error,
         "获取宝贝图片列表时出错:\n\nHTTP/1.1 404 Not Found\r\nContent-Length: 0\n\n404 Not Found - 文件不存在"},
        {routes.url("/gone?a=%n%n%s"), good.c_str(), "错误", MessageIcon::Error,
         "获取宝贝图片列表时出错:\n\n\n\n网址不符合规范"},
        {routes.url("/html?id=%s"), good.c_str(), "错误", MessageIcon::Warning,
         "无法解析宝贝的JSON数据，请检查宝贝地址输入是否正确。"},
        {routes.url("/gone?id=%s"), good.c_str(), "提示", MessageIcon::Warning, "宝贝不存在或已被删除！"},
        {routes.url("/busy?id=%s"), good.c_str(), "提示", MessageIcon::Warning, "FAIL_SYS::系统繁忙"},
        {routes.url("/nocolour?id=%s"), good.c_str(), "提示", MessageIcon::Warning, "宝贝图片列表为空"},
    };
    for (const Case& c : cases) {
        ProductImportOutcome outcome =
            import_product_images(direct(ProductLayout::B, c.shop_data_url), context, c.product, PICTURES_COLOUR, sink);
        ASSERT_TRUE(outcome.message) << c.text;
        EXPECT_EQ(outcome.message->caption, c.caption) << c.text;
        EXPECT_EQ(outcome.message->icon, c.icon) << c.text;
        EXPECT_EQ(outcome.message->text, c.text);
    }
    // The refused template was never asked for.
    for (const std::string& path : routes.asked()) EXPECT_EQ(path.find("%n"), std::string::npos) << path;
    // None of the failing cases reached the download of a picture.
    EXPECT_TRUE(sink.files.empty());
}

TEST_F(ProductImport, FullAlbumEndsTheImportAndFailedDownloadsAreReported) {
    // Two of the six addresses fail: the missing path answers 404, and the file: address is
    // refused. Numbers refer to positions in the whole list, so the progress jumps from 1 to 4.
    std::vector<std::string> addresses = {picture("m1"), routes.url("/p/missing.jpg"), "file:///etc/hostname",
                                          picture("m2"), picture("c1"), picture("c2")};
    RecordingSink three_free(3);
    // With three free slots, m1, m2 and c1 fill the album, and the import stops before the sixth
    // address.
    ProductDownloadOutcome outcome = download_product_pictures(addresses, context, three_free);
    EXPECT_TRUE(outcome.limitReached);
    EXPECT_EQ(outcome.added, 3);
    EXPECT_EQ(three_free.progress,
              (std::vector<std::string>{"加载宝贝图片: 1 / 6", "加载宝贝图片: 4 / 6", "加载宝贝图片: 5 / 6"}));
    ASSERT_EQ(three_free.lines.size(), 2u);
    // Each failure is reported as CRLF-separated lines: a heading, the address, and the error text
    // that came back.
    EXPECT_EQ(three_free.lines[0], "下载宝贝图片失败:\r\n" + routes.url("/p/missing.jpg") +
                                       "\r\n返回的错误信息:\r\n404 Not Found - 文件不存在\r\n");
    EXPECT_EQ(three_free.lines[1], "下载宝贝图片失败:\r\nfile:///etc/hostname\r\n返回的错误信息:\r\n网址不符合规范\r\n");
    // c2 was never asked for: the album was full before it.
    for (const std::string& path : routes.asked()) EXPECT_NE(path, "/p/c2.jpg");
    // Only the three saved pictures exist, so failed downloads left no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 3);
}

// Every three-digit name of the next few seconds is taken, here by links to a
// file of the user's: the download neither writes through one nor runs out of names.
TEST_F(ProductImport, DownloadNamesNeverRunOutNorWriteThroughAnExistingName) {
    std::string victim = temp.write("victim.txt", "keep");
    std::set<std::string> taken_seconds;
    std::time_t now = std::time(nullptr);
    // Three consecutive seconds are covered, because the downloads may start in the current second
    // or the next ones. Each prefix comes from the local clock in the same HH-MM-SS form the
    // import's names use.
    for (int second = 0; second < 3; ++second) {
        std::time_t at = now + second;
        std::tm local{};
        localtime_r(&at, &local);
        char clock[16];
        std::strftime(clock, sizeof clock, "%H-%M-%S", &local);
        taken_seconds.insert(clock);
        // Links from 100 to 1001 take every three-digit number and a few beyond. In those seconds
        // the import has to count on to 1002 or more.
        for (int n = 100; n <= 1001; ++n) {
            std::filesystem::create_symlink(victim, temp / (std::string(clock) + "-" + std::to_string(n) + ".jpg"));
        }
    }
    ProductDownloadOutcome outcome = download_product_pictures({picture("m1"), picture("m2")}, context, sink);
    EXPECT_EQ(slurp(victim), "keep");
    EXPECT_TRUE(sink.lines.empty());
    ASSERT_EQ(outcome.added, 2);
    // In a second whose names were all taken the counter went past them.
    const std::regex name(R"((\d\d-\d\d-\d\d)-(\d+)\.jpg)");
    for (const std::string& file : sink.files) {
        // A saved file must be new, not one of the links written through.
        EXPECT_FALSE(std::filesystem::is_symlink(file));
        std::smatch parts;
        const std::string base = std::filesystem::path(file).filename().string();
        ASSERT_TRUE(std::regex_match(base, parts, name)) << file;
        if (taken_seconds.contains(parts[1].str())) {
            EXPECT_GE(std::stoi(parts[2].str()), 1002) << file;
        }
    }
    EXPECT_EQ(slurp(sink.files[0]), "m1");
    EXPECT_EQ(slurp(sink.files[1]), "m2");
}

// A folder the import cannot write to is named with the system's reason, not blamed on a full disk.
TEST_F(ProductImport, UnwritableFolderIsReportedWithItsReason) {
    // The folder does not exist, so creating the file fails with ENOENT.
    context.tempDir = temp.path() + "/missing";
    ProductDownloadOutcome outcome = download_product_pictures({picture("m1")}, context, sink);
    EXPECT_EQ(outcome.added, 0);
    ASSERT_EQ(sink.lines.size(), 1u);
    // The line names the attempted file under tempDir and ends with the system's text for the
    // error.
    EXPECT_TRUE(sink.lines[0].starts_with("文件写入数据失败:\r\n" + context.tempDir + "/")) << sink.lines[0];
    EXPECT_TRUE(sink.lines[0].ends_with(std::strerror(ENOENT))) << sink.lines[0];
}

}  // namespace
}  // namespace corvane
