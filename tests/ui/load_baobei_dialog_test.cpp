/*
 * Tests the dialog that asks for a product address and picture type, and the runner that fetches
 * that product's pictures. The dialog is driven by single-shot timers that act inside ask()'s
 * modal loop. The runner is pointed at a local Routes service whose /baobei answer lists picture
 * addresses, and its pictureReady and finished signals are read through spies.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../net/routes.h"
#include "../support/temp_folder.h"
#include "net/socket_pool.h"
#include "ui/load_baobei_dialog.h"
#include "ui/product_import_runner.h"

namespace corvane::ui {
namespace {

// Collects the combo box's entry texts in order.
QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

TEST(LoadBaobeiDialog, OffersThePictureTypesOfTheDialogMode) {
    QWidget owner;
    LoadBaobeiDialog dialog(&owner);
    EXPECT_EQ(dialog.objectName(), "Dialog_Load_Baobei");
    EXPECT_EQ(dialog.windowTitle(), "加载宝贝图片");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.address()->maxLength(), 511);
    EXPECT_EQ(dialog.pictureTypes()->accessibleName(), "图片类型");
    EXPECT_EQ(dialog.address()->accessibleName(), "宝贝网址");
    EXPECT_TRUE(dialog.okButton()->isDefault());

    // prepare(1) leaves only the first type; prepare(3) offers all three, starting on the first.
    dialog.prepare(1);
    EXPECT_EQ(entries(dialog.pictureTypes()), QStringList{"主图"});
    dialog.prepare(3);
    EXPECT_EQ(entries(dialog.pictureTypes()), (QStringList{"主图", "颜色分类图", "主图 + 颜色分类图"}));
    EXPECT_EQ(dialog.pictureTypes()->currentIndex(), 0);
}

TEST(LoadBaobeiDialog, OkReturnsTheAddressAndTypeAndEveryOpeningStartsEmpty) {
    QWidget owner;
    LoadBaobeiDialog dialog(&owner);
    // Runs once ask() has opened the dialog's loop.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.pictureTypes()->setCurrentIndex(2);
        QTest::keyClicks(dialog.address(), "https://item.shop.com/item.htm?id=42");
        QTest::keyClick(dialog.address(), Qt::Key_Return);  // Enter presses the default button
    });
    // ask(3) blocks until the dialog closes.
    ProductRequest request = dialog.ask(3);
    EXPECT_TRUE(request.confirmed);
    EXPECT_EQ(request.productUrl, "https://item.shop.com/item.htm?id=42");
    EXPECT_EQ(request.pictureType, 2);
    EXPECT_FALSE(dialog.isVisible());  // hidden, kept for the next use

    QTimer::singleShot(0, &dialog, [&] {
        // The address typed before is gone, and ask(1) leaves a single type.
        EXPECT_TRUE(dialog.address()->text().isEmpty());
        EXPECT_EQ(dialog.pictureTypes()->count(), 1);
        QTest::keyClicks(dialog.address(), "typed");
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(dialog.ask(1).confirmed);

    // Closing the window counts as not confirmed.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_FALSE(dialog.ask(1).confirmed);
}

TEST(ProductImportRunner, DeliversPicturesAndTheEndOnTheGuiThread) {
    // Cleared before and after so no pooled connection outlives the local service.
    socket_pool_clear();
    testing::Routes service;
    testing::TempFolder temp;
    service.set("/p/1", "one");
    service.set("/p/2", "two");
    // The list answer names both pictures, one per line.
    service.set("/baobei", service.url("/p/1") + "\n" + service.url("/p/2") + "\n");

    ProductImportRunner runner;
    QSignalSpy pictures(&runner, &ProductImportRunner::pictureReady);
    QSignalSpy finished(&runner, &ProductImportRunner::finished);
    OnlineImportParameters parameters;
    parameters.serviceBaseUrl = service.base();
    parameters.tempDir = temp.path();
    parameters.freePlaces = 1000;
    parameters.productUrl = "https://item.shop.com/item.htm?id=1";
    ASSERT_TRUE(runner.start(parameters));
    EXPECT_TRUE(runner.running());
    // A second start while the first is running is refused.
    EXPECT_FALSE(runner.start(parameters));  // one at a time
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(runner.running());

    ASSERT_EQ(pictures.size(), 2);
    // Argument 3 carries the progress text, here for the second of two pictures.
    EXPECT_EQ(pictures[1][3].toString(), "加载宝贝图片: 2 / 2");
    // Argument 0 is the path of the saved file, whose bytes are the body the service served.
    EXPECT_EQ(testing::slurp(pictures[0][0].toString().toStdString()), "one");
    EXPECT_TRUE(finished[0][2].toString().isEmpty());  // no message
    EXPECT_TRUE(finished[0][3].toBool());              // the list tail is due

    // A failure ends with its message box.
    service.set("/baobei", "\n");
    // A list holding only an empty line counts as empty.
    ASSERT_TRUE(runner.start(parameters));
    ASSERT_TRUE(finished.wait(10000));
    // A failure carries its caption at argument 0 and its text at argument 2.
    EXPECT_EQ(finished[1][0].toString(), "提示");
    EXPECT_FALSE(finished[1][1].toBool());
    EXPECT_EQ(finished[1][2].toString(), "宝贝图片列表为空");
    socket_pool_clear();
}

}  // namespace
}  // namespace corvane::ui
