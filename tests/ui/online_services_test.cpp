/*
 * Drives the online import parts against local scripted HTTP services: the product dialog, the
 * runner that fetches a product's picture list and its pictures, the command that feeds those
 * pictures to an album, and the start-up services that apply the server's reply. Each network test
 * clears the socket pool before and after, so every test starts and ends with an empty pool. A
 * list reply is a text of picture addresses, one per line, served under "/baobei". Signals are
 * awaited with QSignalSpy::wait, which runs the event loop until the signal arrives or the limit
 * passes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QProgressDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../net/routes.h"
#include "../support/temp_folder.h"
#include "net/socket_pool.h"
#include "net/startup_reply.h"
#include "ui/product_import_dialog.h"
#include "ui/message_box.h"
#include "ui/product_import_command.h"
#include "ui/product_import_runner.h"
#include "ui/startup_services.h"

namespace corvane::ui {
namespace {

// Gathers the item texts in their order, so a whole combo box can be compared with one
// QStringList.
QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

TEST(ProductImportDialog, OffersThePictureTypesOfTheDialogMode) {
    QWidget owner;
    ProductImportDialog dialog(&owner);
    EXPECT_EQ(dialog.objectName(), "Dialog_Load_Baobei");
    EXPECT_EQ(dialog.windowTitle(), "加载宝贝图片");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.address()->maxLength(), 511);
    EXPECT_EQ(dialog.pictureTypes()->accessibleName(), "图片类型");
    EXPECT_EQ(dialog.address()->accessibleName(), "宝贝网址");
    EXPECT_TRUE(dialog.okButton()->isDefault());

    // prepare rebuilds the list from the given mode rather than appending: after prepare(1) and
    // then prepare(3) there are three entries, not four, and the first is current.
    dialog.prepare(1);
    EXPECT_EQ(entries(dialog.pictureTypes()), QStringList{"主图"});
    dialog.prepare(3);
    EXPECT_EQ(entries(dialog.pictureTypes()), (QStringList{"主图", "颜色分类图", "主图 + 颜色分类图"}));
    EXPECT_EQ(dialog.pictureTypes()->currentIndex(), 0);
}

TEST(ProductImportDialog, OkReturnsTheAddressAndTypeAndEveryOpeningStartsEmpty) {
    QWidget owner;
    ProductImportDialog dialog(&owner);
    // ask blocks in the dialog's own event loop, so the user's actions are queued beforehand with
    // a zero-delay timer and run once that loop is turning.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.pictureTypes()->setCurrentIndex(2);
        QTest::keyClicks(dialog.address(), "https://item.shop.com/item.htm?id=42");
        QTest::keyClick(dialog.address(), Qt::Key_Return);  // Enter presses the default button
    });
    // Index 2 set above is the third entry that mode 3 offers, and it comes back unchanged as
    // pictureType.
    ProductRequest request = dialog.ask(3);
    EXPECT_TRUE(request.confirmed);
    EXPECT_EQ(request.productUrl, "https://item.shop.com/item.htm?id=42");
    EXPECT_EQ(request.pictureType, 2);
    EXPECT_FALSE(dialog.isVisible());  // hidden, kept for the next use

    // The second opening with mode 1 shows an empty address and a one-entry list although text was
    // typed before; typed text followed by cancel still gives an unconfirmed request.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(dialog.address()->text().isEmpty());
        EXPECT_EQ(dialog.pictureTypes()->count(), 1);
        QTest::keyClicks(dialog.address(), "typed");
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(dialog.ask(1).confirmed);

    // Closing the window without either button also counts as not confirmed.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_FALSE(dialog.ask(1).confirmed);
}

TEST(ProductImportRunner, DeliversPicturesAndTheEndOnTheGuiThread) {
    socket_pool_clear();
    testing::Routes service;
    testing::TempFolder temp;
    service.set("/p/1", "one");
    service.set("/p/2", "two");
    // The list names two pictures on the same service, each on its own line ending in a newline.
    service.set("/baobei", service.url("/p/1") + "\n" + service.url("/p/2") + "\n");

    ProductImportRunner runner;
    QSignalSpy pictures(&runner, &ProductImportRunner::pictureReady);
    QSignalSpy finished(&runner, &ProductImportRunner::finished);
    OnlineImportParameters parameters;
    parameters.serviceBaseUrl = service.base();
    parameters.tempDir = temp.path();
    // Enough free places that neither picture is held back by the limit.
    parameters.freePlaces = 1000;
    parameters.productUrl = "https://item.shop.com/item.htm?id=1";
    ASSERT_TRUE(runner.start(parameters));
    EXPECT_TRUE(runner.running());
    // A start while one run is active is refused and leaves the first run going.
    EXPECT_FALSE(runner.start(parameters));  // one at a time
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(runner.running());

    // pictureReady carries the downloaded file's path in its first argument and the progress
    // status in its fourth; the second picture's status counts 2 of 2.
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[1][3].toString(), "加载宝贝图片: 2 / 2");
    EXPECT_EQ(testing::slurp(pictures[0][0].toString().toStdString()), "one");
    EXPECT_TRUE(finished[0][2].toString().isEmpty());  // no message
    EXPECT_TRUE(finished[0][3].toBool());              // the list tail is due

    // A failure ends with its message box.
    service.set("/baobei", "\n");
    // The same runner can start again once its previous run has finished.
    ASSERT_TRUE(runner.start(parameters));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished[1][0].toString(), "提示");
    EXPECT_FALSE(finished[1][1].toBool());
    EXPECT_EQ(finished[1][2].toString(), "宝贝图片列表为空");
    socket_pool_clear();
}

}  // namespace
}  // namespace corvane::ui

namespace corvane::ui {
namespace {

// The command over a scripted service, with an album that is a list of paths.
class ProductImportCommandTest : public ::testing::Test {
protected:
    // Every hook reads fixture fields through this, so a test may change settings, capacity or the
    // routes before calling import and the command sees the new values.
    void SetUp() override {
        socket_pool_clear();
        ProductImportHooks hooks;
        hooks.settings = [this]() -> const ProductImportSettings& { return settings; };
        hooks.serviceBaseUrl = [this] { return service.base(); };
        hooks.sid = [] { return std::string("sid"); };
        hooks.tempDir = [this] { return temp.path(); };
        // Free places shrink as pictures join: with capacity 2 and one picture in the album the
        // command is told 1.
        hooks.freePlaces = [this] { return capacity - static_cast<int>(album.size()); };
        // The album refuses what is not a picture, as the picture list does.
        hooks.addPicture = [this](const std::string& path, const std::string& source,
                                  std::function<void(bool joined)> settled) {
            // Any downloaded file whose content is "junk" is refused; sources records every
            // offered picture, joined or not, and settled is answered before the hook returns.
            const bool joined = testing::slurp(path) != "junk";
            if (joined) album.push_back(path);
            sources.push_back(source);
            settled(joined);
        };
        hooks.setStatus = [this](const QString& text) { statuses << text; };
        hooks.information = [this](const QString& text) { information << text; };
        hooks.listTail = [this] { ++tails; };
        hooks.showPictureLimit = [this] { ++limits; };
        // The command is built last, once every hook it is given has been set.
        command = std::make_unique<ProductImportCommand>(&window, std::move(hooks));
    }
    void TearDown() override { socket_pool_clear(); }

    // Runs one import to its end, answering its message box.
    void import(const QString& address) {
        QSignalSpy finished(command.get(), &ProductImportCommand::finished);
        // While the import runs, each message box it opens is recorded as "caption|text" and
        // answered Ok, so no box waits for a user.
        ScopedMessageAnswerer answerer([this](const MessageRequest& request) {
            boxes << request.caption + "|" + request.text;
            return Answer::Ok;
        });
        ASSERT_TRUE(command->start(address, 0));
        // progress() is non-null only while an import is under way; after finished it is null
        // again.
        ASSERT_NE(command->progress(), nullptr);
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(command->progress(), nullptr);
    }

    testing::Routes service;
    testing::TempFolder temp;
    QWidget window;
    ProductImportSettings settings;
    int capacity = 1000;
    std::vector<std::string> album, sources;
    QStringList statuses, information, boxes;
    int tails = 0, limits = 0;
    std::unique_ptr<ProductImportCommand> command;
};

TEST_F(ProductImportCommandTest, AddsEachPictureAndEndsWithTheListTail) {
    service.set("/p/1", "one");
    // The second address has no route, so one picture arrives and one download fails.
    service.set("/baobei", service.url("/p/1") + "\n" + service.url("/p/missing") + "\n");
    import("https://item.shop.com/item.htm?id=1");
    ASSERT_EQ(album.size(), 1u);
    EXPECT_EQ(testing::slurp(album[0]), "one");
    // The failed picture adds no status of its own, so the statuses stop at 1 of 2.
    EXPECT_EQ(statuses, (QStringList{"获取宝贝图片列表...", "加载宝贝图片: 1 / 2"}));
    ASSERT_EQ(information.size(), 1);
    // The failure goes to the information hook, not to a message box, which is why boxes stays
    // empty.
    EXPECT_TRUE(information[0].startsWith("下载宝贝图片失败:\r\n"));
    EXPECT_EQ(tails, 1);
    EXPECT_EQ(limits, 0);
    EXPECT_TRUE(boxes.isEmpty());
}

// Refused downloads leave no file behind and give their places to the pictures after them.
TEST_F(ProductImportCommandTest, RefusedDownloadsAreRemovedAndTheirPlacesGoToTheNextPictures) {
    std::string list;
    for (int i = 1; i <= 6; ++i) {
        // Pictures 1 to 4 hold "junk" and are refused by the album hook; 5 and 6 are real.
        service.set("/p/" + std::to_string(i), i <= 4 ? "junk" : "picture");
        list += service.url("/p/" + std::to_string(i)) + "\n";
    }
    service.set("/baobei", list);
    // With two places, the four refusals take none of them, so pictures 5 and 6 still join and the
    // limit hook is never called.
    capacity = 2;
    import("https://item.shop.com/item.htm?id=1");
    ASSERT_EQ(album.size(), 2u);
    EXPECT_EQ(sources.back(), service.url("/p/6"));
    EXPECT_EQ(limits, 0);
    std::vector<std::string> files;
    // Lists the temp folder's files and compares them, sorted, with the album's paths: only the
    // two joined downloads remain on disk.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::sort(album.begin(), album.end());
    EXPECT_EQ(files, album);  // the four refused files are gone
    // The list's status does not outlive the import.
    EXPECT_EQ(statuses.front(), "获取宝贝图片列表...");
    EXPECT_NE(statuses.back(), "获取宝贝图片列表...");
}

// 取消 closes the import's connection: the import ends at once, silently, and another can start.
TEST_F(ProductImportCommandTest, CancelEndsTheImportAtOnceAndTheNextOneCanStart) {
    // The scripted server accepts the connection but never answers, so the import stays waiting on
    // its first picture until it is cancelled.
    testing::ScriptedServer silent([](const testing::SeenRequest&) {
        testing::Reply reply;
        reply.silent = true;
        return reply;
    });
    service.set("/baobei", silent.url("/p/1") + "\n");
    QSignalSpy finished(command.get(), &ProductImportCommand::finished);
    ASSERT_TRUE(command->start("https://item.shop.com/item.htm?id=1", 0));
    // Waiting for the accept guarantees the import is blocked on the picture download, not still
    // fetching the list, when cancel is pressed.
    ASSERT_TRUE(silent.await_accepts(1));
    ASSERT_NE(command->progress(), nullptr);
    // The only push button in the progress dialog is its cancel button.
    QPushButton* cancel = command->progress()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "取消");
    cancel->click();
    ASSERT_TRUE(finished.wait(5000)) << "the import still waits for its answer";
    // A cancelled import reports nothing and adds nothing.
    EXPECT_TRUE(information.isEmpty());
    EXPECT_TRUE(album.empty());

    // After the cancel, a second import starts on the same command and ends with the empty-list
    // box.
    service.set("/baobei", "\n");
    import("https://item.shop.com/item.htm?id=1");
    EXPECT_EQ(boxes, QStringList{"提示|宝贝图片列表为空"});
    EXPECT_EQ(statuses.back(), "");  // the list's status went with the import
}

TEST_F(ProductImportCommandTest, FullAlbumAndFailuresEndWithTheirMessages) {
    service.set("/p/1", "one");
    // The same picture is listed twice while the album has room for one.
    service.set("/baobei", service.url("/p/1") + "\n" + service.url("/p/1") + "\n");
    capacity = 1;
    import("https://item.shop.com/item.htm?id=1");
    EXPECT_EQ(album.size(), 1u);
    // The second picture finds no free place, so the limit hook fires once and the list tail still
    // runs once.
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(tails, 1);

    // A list reply that is not a list of addresses is shown in a "提示" box as its own text.
    service.set("/baobei", "服务暂停");
    import("https://item.shop.com/item.htm?id=1");
    EXPECT_EQ(boxes, QStringList{"提示|服务暂停"});
    // The tail counter stays at 1 from the first import: the failed list downloads nothing and
    // calls no tail.
    EXPECT_EQ(tails, 1);  // nothing was downloaded
}

}  // namespace
}  // namespace corvane::ui

namespace corvane::ui {
namespace {

class StartupServicesTest : public ::testing::Test {
protected:
    // Each call builds a fresh StartupServices over the fixture's window, settings and hooks,
    // replacing any earlier one in services_.
    StartupServices& services(std::string base = "http://s") {
        StartupServiceHooks hooks;
        hooks.busy = [this] { return busy; };
        // The services write new margins straight into the fixture's array through this reference.
        hooks.currentMargins = [this]() -> std::array<float, 5>& { return margins; };
        hooks.hideProductImport = [this] { hidden = true; };
        hooks.openPage = [this](const std::string& page) { pages.push_back(page); };
        hooks.exitWithSaveQuestion = [this] { ++exits; };
        services_ = std::make_unique<StartupServices>(&window, settings, std::move(base), "sid", std::move(hooks));
        return *services_;
    }

    QWidget window;
    ServiceSettings settings;
    std::array<float, 5> margins = ServiceSettings{}.defaultMargins;
    bool busy = false, hidden = false;
    int exits = 0;
    std::vector<std::string> pages;
    QStringList boxes;
    // Boxes that offer a Yes button are answered Yes and all others Ok; each is recorded as
    // "caption|text".
    ScopedMessageAnswerer answerer{[this](const MessageRequest& request) {
        boxes << request.caption + "|" + request.text;
        return request.buttons.testFlag(QMessageBox::Yes) ? Answer::Yes : Answer::Ok;
    }};
    std::unique_ptr<StartupServices> services_;
};

TEST_F(StartupServicesTest, ReplyWaitsUntilNoJobReadsTheMargins) {
    // While busy reports true the reply is held: pending stays true and neither the margins nor
    // the product import are touched.
    busy = true;
    services().receive(read_startup_reply("false^^2^^3^0.2^0.07^0.08^0.09^0.1"));
    EXPECT_TRUE(services_->pending());
    EXPECT_FALSE(hidden);
    EXPECT_EQ(margins, ServiceSettings{}.defaultMargins);
    busy = false;
    // Once busy turns false the held reply is applied later from the event loop, without a second
    // receive call.
    QSignalSpy applied(services_.get(), &StartupServices::applied);
    ASSERT_TRUE(applied.wait(5000));
    EXPECT_TRUE(hidden);
    // The reply's values reach the margins, with 0.2 at index 4, and the settings' product import
    // dialog mode becomes 3.
    EXPECT_FLOAT_EQ(margins[4], 0.2f);
    EXPECT_EQ(settings.productImport.dialogMode, 3);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(StartupServicesTest, UpdatesAskOrLeaveThroughTheSaveQuestion) {
    // An offered update asks a question; answered Yes, it opens the update page under the service
    // base and does not exit.
    services().receive(read_startup_reply("true"));
    EXPECT_EQ(boxes, QStringList{QString("询问|") + UPDATE_OFFER_TEXT});
    EXPECT_EQ(pages, std::vector<std::string>{"http://s/update.html"});
    EXPECT_EQ(exits, 0);

    // A required update only informs, opens the page a second time and then calls the exit hook
    // once.
    services_->receive(read_startup_reply("must"));
    EXPECT_EQ(boxes.last(), QString("提示|") + UPDATE_REQUIRED_TEXT);
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(exits, 1);
}

TEST_F(StartupServicesTest, TheReplyTravelsFromTheServiceToTheGuiThread) {
    socket_pool_clear();
    testing::Routes service;
    // The service's start-up route answers with a reply that hides the product import.
    service.set("/startup", "false^^2\r\n");
    testing::TempFolder music;
    StartupServices& tasks = services(service.base());
    QSignalSpy applied(&tasks, &StartupServices::applied);
    // start fetches the reply away from the GUI thread; the applied signal and the hook call
    // arrive back on the GUI thread, where the spy waits.
    tasks.start(music.path());
    ASSERT_TRUE(applied.wait(10000));
    EXPECT_TRUE(hidden);
    socket_pool_clear();
}

}  // namespace
}  // namespace corvane::ui
