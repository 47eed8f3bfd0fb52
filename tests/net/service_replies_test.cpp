/*
 * Tests for the helpers that talk to the album's service. The caret-separated startup reply fills
 * only the fields that arrive, and its numbers are read by locale-independent readers. Service
 * paths are joined onto a base address. An error report is sent through a local route server and
 * checked as the query it asked for. The report test clears the socket pool before and after, so
 * no pooled connection is carried in from another test or left to the next.
 */
#include "net/error_report.h"
#include "net/service_address.h"
#include "net/socket_pool.h"
#include "net/startup_reply.h"
#include "net/url.h"
#include "routes.h"
#include "support/system_info.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using namespace std::chrono_literals;

TEST(StartupReply, FieldsSetOnlyWhatArrives) {
    StartupReply only_status = read_startup_reply("false\r\n");
    EXPECT_EQ(only_status.status, "false");
    EXPECT_FALSE(only_status.importMode);
    EXPECT_FALSE(only_status.shopDataUrl);
    EXPECT_FALSE(only_status.dialogMode);
    EXPECT_FALSE(only_status.margins);

    // The "\r\n" closes the last margin, which still reads as 0.1. The "^ignored" after it is an
    // eleventh field that must not disturb the ten checked below.
    StartupReply full = read_startup_reply("must^x^2^http://d/%s^3^0.2^0.07^0.08^0.09^0.1\r\n^ignored");
    EXPECT_EQ(full.status, "must");
    EXPECT_EQ(full.importMode, 2);
    EXPECT_EQ(full.shopDataUrl, "http://d/%s");
    EXPECT_EQ(full.dialogMode, 3);
    // ASSERT rather than EXPECT, so the next line never dereferences an empty optional.
    ASSERT_TRUE(full.margins);
    // Fields 5..9 are bottom-centre, left, right, top, bottom; the album keeps bottom, top, right, left, bottom-centre.
    EXPECT_EQ(*full.margins, (std::array<float, 5>{0.1f, 0.09f, 0.08f, 0.07f, 0.2f}));

    // Margins count only when the last of them arrived.
    EXPECT_FALSE(read_startup_reply("true^^1^^3^0.2^0.07^0.08^0.09").margins);
    // A mode that is not a number is 0; a long address is cut.
    StartupReply odd = read_startup_reply("true^^abc^" + std::string(300, 'u') + "^7x");
    // "abc" reads as 0 because it has no leading digits. "7x" reads as 7 because reading stops at
    // the first non-digit.
    EXPECT_EQ(odd.importMode, 0);
    EXPECT_EQ(odd.dialogMode, 7);
    // The 300-character address is kept but cut to SHOP_DATA_URL_MAX, so the optional is engaged
    // here.
    EXPECT_EQ(odd.shopDataUrl->size(), SHOP_DATA_URL_MAX);
}

TEST(StartupReply, NumbersReadTheSameInEveryLocale) {
    EXPECT_EQ(leading_integer(" 12ab"), 12);
    EXPECT_EQ(leading_integer("-3"), -3);
    EXPECT_EQ(leading_integer("x1"), 0);
    // A value past 32 bits saturates at INT32_MAX instead of wrapping.
    EXPECT_EQ(leading_integer("99999999999999999999"), INT32_MAX);
    EXPECT_DOUBLE_EQ(leading_fraction("0.15001\r"), 0.15001);
    EXPECT_DOUBLE_EQ(leading_fraction(".5"), 0.5);
    // Reading stops at the comma, so a locale's decimal comma never counts as a separator and
    // "0,2" is 0.0, not 0.2.
    EXPECT_DOUBLE_EQ(leading_fraction("0,2"), 0.0);
    EXPECT_DOUBLE_EQ(leading_fraction("abc"), 0.0);
}

TEST(ServiceAddress, PathsJoinTheBase) {
    EXPECT_EQ(service_address("", "startup"), "");
    EXPECT_EQ(service_address("http://s/a", "startup"), "http://s/a/startup");
    EXPECT_EQ(service_address("http://s/a/", "/music/list.txt"), "http://s/a/music/list.txt");
    // The sid is form-encoded: the space becomes '+' and '&' becomes %26, so it cannot start a new
    // query field. An empty base gives an empty address, not a bare path.
    EXPECT_EQ(startup_request_address("http://s/", "id 1&x"), "http://s/startup?v=6.5&sid=id+1%26x");
    EXPECT_EQ(startup_request_address("", "id"), "");
}

TEST(ErrorReport, SendsSystemTagAndUtf8MessageEncoded) {
    socket_pool_clear();
    testing::Routes service;
    service.set("/report", "ignored");
    HttpOptions options;
    options.deadline = 5s;
    // The message mixes non-ASCII text with '&'. It is expected byte-encoded with
    // url_encode_bytes, so the '&' stays inside the msg value.
    send_error_report(service.base(), "thread_run_ffmpeg_by_named_pipe", "未知错误 & more", options);
    ASSERT_EQ(service.asked().size(), 1u);
    EXPECT_EQ(service.asked()[0], "/report?v=6.5&os=" + url_encode_bytes(os_description()) +
                                      "&cpu=" + url_encode_bytes(system_description()) +
                                      "&tag=thread_run_ffmpeg_by_named_pipe&msg=" +
                                      url_encode_bytes("未知错误 & more"));
    // This ties the test to a Linux host.
    EXPECT_NE(os_description().find("Linux"), std::string::npos);
    // Nothing is sent without a service.
    send_error_report("", "tag", "text", options);
    EXPECT_EQ(service.asked().size(), 1u);
    socket_pool_clear();
}

}  // namespace
}  // namespace corvane
