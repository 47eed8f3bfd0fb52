/*
 * Tests the service work that runs beside the album: reading a startup reply and applying it to
 * margins and import settings, the startup, error-report and music-library requests that run on
 * their own threads, and the online product import. Each test gets a fresh route table (`service`)
 * and temporary folder, and the socket pool is emptied around it. Answers from worker threads
 * reach the test through Handover or ImportRecorder, which wait with timeouts so a hung task fails
 * the test instead of blocking it. Import tests answer every handed picture with a verdict, in
 * order, as the album would.
 */
#include "engine/error_report.h"
#include "engine/online_import.h"
#include "engine/service_tasks.h"
#include "net/socket_pool.h"
#include "net/startup_reply.h"

#include "../net/routes.h"
#include "../support/temp_folder.h"

#include <gtest/gtest.h>

#include <condition_variable>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Margins = std::array<float, 5>;

// Taken from a default ServiceSettings, so the cases follow whatever the built-in margins are
// instead of repeating five numbers.
const Margins DEFAULTS = ServiceSettings{}.defaultMargins;

TEST(StartupReplyEffects, MarginsAndImportSettings) {
    struct Case {
        const char* reply;
        Margins current;  // before
        Margins expected_current;
        Margins expected_defaults;
    };
    const Margins user = {0.1f, 0.1f, 0.1f, 0.1f, 0.2f};
    const Margins reply_margins = {0.1f, 0.09f, 0.08f, 0.07f, 0.2f};
    // Each reply lists its five margins in the reverse of the array's order:
    // "...^0.2^0.07^0.08^0.09^0.1" gives {0.1, 0.09, 0.08, 0.07, 0.2}. A reply with a margin of
    // 0.5 or of 0 changes nothing, and a trailing "\r\n" is accepted. Current margins follow the
    // new defaults only while they still equal the old ones.
    const Case cases[] = {
        {"false", DEFAULTS, DEFAULTS, DEFAULTS},
        // The built-in defaults, written as the service writes them: nothing changes.
        {"false^^0^^1^0.15^0.06^0.06^0.06^0.06", DEFAULTS, DEFAULTS, DEFAULTS},
        {"false^^0^^1^0.2^0.07^0.08^0.09^0.5", DEFAULTS, DEFAULTS, DEFAULTS},
        {"false^^0^^1^0.2^0.07^0.08^0^0.1", DEFAULTS, DEFAULTS, DEFAULTS},
        {"false^^0^^1^0.2^0.07^0.08^0.09^0.1\r\n", DEFAULTS, reply_margins, reply_margins},
        // A user's own margins stay; the button "全部使用默认值" gets the new ones.
        {"false^^0^^1^0.2^0.07^0.08^0.09^0.1", user, user, reply_margins},
    };
    for (const Case& c : cases) {
        ServiceSettings settings;
        Margins current = c.current;
        // Each case starts from fresh settings; `current` is changed in place, so `c.current`
        // stays for comparing and for checking the change flag.
        StartupEffects effects = apply_startup_reply(read_startup_reply(c.reply), settings, current);
        EXPECT_EQ(current, c.expected_current) << c.reply;
        EXPECT_EQ(settings.defaultMargins, c.expected_defaults) << c.reply;
        // The flag must be true exactly when the current margins moved, which here is only the
        // "\r\n" case.
        EXPECT_EQ(effects.currentMarginsChanged, current != c.current) << c.reply;
        // With "false" as the status, no case hides product import or carries an update notice.
        EXPECT_FALSE(effects.hideProductImport);
        EXPECT_EQ(effects.update, UpdateNotice::None);
    }
}

// One settings object takes three replies in turn, so each check sees what the earlier replies
// left. The status word decides the effects: "false" gives none, "true" hides product import and
// offers an update, "must" requires one, and "TRUE" in capitals is not taken for "true".
TEST(StartupReplyEffects, ImportModeLayoutAndUpdates) {
    ServiceSettings settings;
    Margins current = DEFAULTS;
    // A bare status leaves the import settings at mode 0, dialog mode 1 and layout B.
    StartupEffects only_status = apply_startup_reply(read_startup_reply("false"), settings, current);
    EXPECT_EQ(settings.productImport.importMode, 0);
    EXPECT_EQ(settings.productImport.dialogMode, 1);
    EXPECT_EQ(settings.productImport.layout, ProductLayout::B);
    EXPECT_FALSE(only_status.hideProductImport);

    // After the status come the import mode, an address and the dialog mode; here only the dialog
    // mode is checked, and it becomes 3.
    StartupEffects hidden = apply_startup_reply(read_startup_reply("true^^2^http://x/%s^3"), settings, current);
    EXPECT_TRUE(hidden.hideProductImport);
    EXPECT_EQ(hidden.update, UpdateNotice::Offered);
    EXPECT_EQ(settings.productImport.dialogMode, 3);

    StartupEffects direct = apply_startup_reply(
        read_startup_reply("must^^1^http://hws.m.taobao.com/cache/wdetail/5.0/?id="), settings, current);
    EXPECT_FALSE(direct.hideProductImport);
    EXPECT_EQ(direct.update, UpdateNotice::Required);
    // With this import mode and address the reply selects the direct import mode and switches the
    // layout to A.
    EXPECT_EQ(settings.productImport.importMode, IMPORT_MODE_DIRECT);
    EXPECT_EQ(settings.productImport.layout, ProductLayout::A);
    EXPECT_EQ(apply_startup_reply(read_startup_reply("TRUE"), settings, current).update, UpdateNotice::None);
}

// Waits for a value handed over from another thread.
template <typename T>
class Handover {
public:
    // Stores under the lock and wakes every waiter; a second put replaces the first value.
    void put(T value) {
        std::lock_guard guard(lock_);
        value_ = std::move(value);
        ready_.notify_all();
    }
    // Waits at most `timeout` for a value and returns a copy, or an empty optional on timeout; the
    // value stays, so a later take returns it at once.
    std::optional<T> take(std::chrono::milliseconds timeout = 10s) {
        std::unique_lock guard(lock_);
        ready_.wait_for(guard, timeout, [&] { return value_.has_value(); });
        return value_;
    }

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::optional<T> value_;
};

class ServiceTasks : public ::testing::Test {
protected:
    // Emptied before and after each test so pooled connections do not outlive the test that opened
    // them.
    void SetUp() override { socket_pool_clear(); }
    void TearDown() override { socket_pool_clear(); }

    // The service lists "/p/1", "/p/2", … which answer with `bodies` in order.
    void list_pictures(const std::vector<std::string>& bodies) {
        // For two bodies the list holds the full addresses of "/p/1" and "/p/2", each ending in a
        // newline, and "/baobei" is where the import reads it.
        std::string list;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const std::string path = "/p/" + std::to_string(i + 1);
            service.set(path, bodies[i]);
            list += service.url(path) + "\n";
        }
        service.set("/baobei", list);
    }
    // An import of a product page through `base`, into `temp`, with room for `freePlaces` pictures.
    OnlineImportParameters import_through(const std::string& base, int freePlaces) const {
        OnlineImportParameters parameters;
        parameters.serviceBaseUrl = base;
        parameters.tempDir = temp.path();
        parameters.freePlaces = freePlaces;
        // A fixed product address; only the base, the folder and the number of places vary.
        parameters.productUrl = "https://item.shop.com/item.htm?id=1";
        return parameters;
    }

    testing::Routes service;
    testing::TempFolder temp;
};

TEST_F(ServiceTasks, StartupRequestRunsOnItsOwnThreadAndHandsTheReplyOver) {
    // The trailing "\r\n" must not reach the parsed status or import mode.
    service.set("/startup", "true^^2^^3\r\n");
    Handover<StartupReply> reply;
    // The callback runs away from the test thread, so it only puts the reply into the handover.
    ASSERT_TRUE(start_startup_task(service.base(), "abc", [&](StartupReply r) { reply.put(std::move(r)); }));
    std::optional<StartupReply> got = reply.take();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, "true");
    EXPECT_EQ(got->importMode, 2);
    // The request carries the version and the session id given to the task.
    EXPECT_EQ(service.asked(), std::vector<std::string>{"/startup?v=6.5&sid=abc"});
}

TEST_F(ServiceTasks, NothingIsAskedWithoutAService) {
    // Without a service base each call still reports success, yet neither a request nor a callback
    // follows.
    EXPECT_TRUE(start_startup_task("", "abc", [](StartupReply) { ADD_FAILURE() << "no reply without a service"; }));
    EXPECT_TRUE(start_music_library_task("", "/nonexistent"));
    report_error("", "tag", "text");
    // Gives any request started in the background time to reach the routes before they are
    // checked.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(service.asked().empty());
}

TEST_F(ServiceTasks, ErrorReportReturnsAtOnceAndIsSentInTheBackground) {
    // Holds every request for a second, longer than the 500ms report_error is allowed to take.
    testing::ScriptedServer slow([](const testing::SeenRequest&) {
        std::this_thread::sleep_for(1s);
        return testing::Reply{{testing::ok_answer("")}};
    });
    auto before = std::chrono::steady_clock::now();
    report_error(slow.url("/"), "thread_make_video", "CreatePipe@1 failed with error 24");
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    // The report still arrives, sent after report_error had returned.
    ASSERT_TRUE(slow.await_accepts(1));
}

TEST_F(ServiceTasks, MusicLibraryTaskFillsTheMusicFolder) {
    testing::TempFolder music;
    service.set("/m/a", "abc");
    // Each list line is an address, a number and a file name separated by '|'.
    service.set("/music/list.txt", service.url("/m/a") + "|3|a.mp3\n");
    ASSERT_TRUE(start_music_library_task(service.base(), music.path()));
    // The download runs in the background: polled up to 100 times at 50ms, about five seconds,
    // until the file holds the body.
    for (int i = 0; i < 100 && testing::slurp(music / "a.mp3") != "abc"; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(testing::slurp(music / "a.mp3"), "abc");
}

// Records what an OnlineImport tells its observer; `pictures` is guarded by `lock` because settle
// reads it on the test thread while the import's thread appends to it.
struct ImportRecorder : OnlineImportObserver {
    void import_status(const std::string& text) override { statuses.push_back(text); }
    void import_picture(const std::string& path, const std::string& address, int number, int total) override {
        std::lock_guard guard(lock);
        pictures.push_back(path);
        handed.notify_all();
    }
    void import_information(const std::string& text) override { lines.push_back(text); }
    void import_finished(const ProductImportOutcome& outcome) override { finished.put(outcome); }

    // Gives the verdicts on the pictures handed over, in order, as the album would.
    void settle(OnlineImport& import, const std::vector<bool>& joined) {
        for (std::size_t i = 0; i < joined.size(); ++i) {
            std::unique_lock guard(lock);
            // Waits until picture i has been handed before giving its verdict, so verdicts go out
            // in the order the pictures came.
            ASSERT_TRUE(handed.wait_for(guard, 10s, [&] { return pictures.size() > i; })) << "picture " << i;
            // The lock is released before picture_settled so that an import_picture call made
            // meanwhile can take it.
            guard.unlock();
            import.picture_settled(joined[i]);
        }
    }

    std::mutex lock;
    std::condition_variable handed;
    std::vector<std::string> statuses, pictures, lines;
    Handover<ProductImportOutcome> finished;
};

// Four pictures and three places, each accepted: the fourth is never handed, the outcome reports
// the limit reached, and the only status shown is the listing one.
TEST_F(ServiceTasks, OnlineImportStopsAtTheAlbumLimit) {
    list_pictures({"picture", "picture", "picture", "picture"});
    ImportRecorder recorder;
    Result<std::unique_ptr<OnlineImport>> import = OnlineImport::start(import_through(service.base(), 3), recorder);
    ASSERT_TRUE(import.ok()) << import.message();
    recorder.settle(**import, {true, true, true});
    std::optional<ProductImportOutcome> outcome = recorder.finished.take();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->downloads.limitReached);
    EXPECT_EQ(recorder.pictures.size(), 3u);
    EXPECT_EQ(recorder.statuses, std::vector<std::string>{"获取宝贝图片列表..."});
}

// Pictures the album refuses (an HTML page instead of a picture) give their
// places back: the real pictures after them are still asked for.
TEST_F(ServiceTasks, OnlineImportGivesRefusedPlacesToThePicturesAfterThem) {
    const std::string junk = "<html>no picture</html>";
    list_pictures({junk, junk, junk, "picture", "picture"});
    ImportRecorder recorder;
    Result<std::unique_ptr<OnlineImport>> import = OnlineImport::start(import_through(service.base(), 2), recorder);
    ASSERT_TRUE(import.ok()) << import.message();
    // The three refused pictures free their places, so all five are handed and the last address
    // asked is the fifth picture's.
    recorder.settle(**import, {false, false, false, true, true});
    std::optional<ProductImportOutcome> outcome = recorder.finished.take();
    ASSERT_TRUE(outcome);
    // Every listed picture was asked for, so no limit is reported although both places are taken.
    EXPECT_FALSE(outcome->downloads.limitReached);
    EXPECT_EQ(recorder.pictures.size(), 5u);
    EXPECT_EQ(service.asked().back(), "/p/5");
}

// A server that answers a byte at a time would hold the import until its
// deadline: stopping closes the connection, and the import ends without a message.
TEST_F(ServiceTasks, OnlineImportStopClosesItsConnectionsAtOnce) {
    testing::ScriptedServer trickle([](const testing::SeenRequest&) {
        // A header promising 100000 bytes, then one-byte pieces up to 500 pieces in all, paced by
        // the reply's 200ms.
        testing::Reply reply{{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"}, 200ms};
        reply.pieces.resize(500, "x");
        return reply;
    });
    service.set("/baobei", trickle.url("/p/slow") + "\n");
    // With `listing` the trickling server answers the picture list itself; otherwise the list
    // comes from `service` and the picture download trickles, and only that case reports the
    // downloads as stopped.
    for (const bool listing : {true, false}) {
        ImportRecorder recorder;
        // Accepts are counted before starting, so each round waits for its own new connection.
        const int accepted = trickle.accepts();
        Result<std::unique_ptr<OnlineImport>> import =
            OnlineImport::start(import_through(listing ? trickle.url("/") : service.base(), 10), recorder);
        ASSERT_TRUE(import.ok()) << import.message();
        ASSERT_TRUE(trickle.await_accepts(accepted + 1));
        (*import)->stop();
        // Five seconds is far shorter than the trickle would take, so an outcome here means stop
        // closed the connection.
        std::optional<ProductImportOutcome> outcome = recorder.finished.take(5s);
        ASSERT_TRUE(outcome) << "the import still reads its trickling answer";
        EXPECT_FALSE(outcome->message);
        EXPECT_TRUE(recorder.lines.empty());
        EXPECT_TRUE(recorder.pictures.empty());
        EXPECT_EQ(outcome->downloads.stopped, !listing);
    }
}

// The server holds the request 500ms while the import and then its observer are destroyed, and the
// 800ms sleep lets the answer arrive afterwards; the test relies on a destroyed import making no
// further observer calls.
TEST_F(ServiceTasks, OnlineImportGivesUpItsObserverWhenDestroyed) {
    testing::ScriptedServer slow([](const testing::SeenRequest&) {
        std::this_thread::sleep_for(500ms);
        return testing::Reply{{testing::ok_answer("宝贝地址错误")}};
    });
    auto recorder = std::make_unique<ImportRecorder>();
    OnlineImportParameters parameters;
    parameters.serviceBaseUrl = slow.url("/");
    parameters.productUrl = "x";
    Result<std::unique_ptr<OnlineImport>> import = OnlineImport::start(parameters, *recorder);
    ASSERT_TRUE(import.ok()) << import.message();
    ASSERT_TRUE(slow.await_accepts(1));
    import->reset();
    recorder.reset();  // a late call would now touch freed memory
    std::this_thread::sleep_for(800ms);
}

}  // namespace
}  // namespace corvane
