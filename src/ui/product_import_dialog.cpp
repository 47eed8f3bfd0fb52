/*
 * Builds the fixed-size modal dialog from placed controls and refills it for each use: prepare
 * resets the picture-type list and the address, exec shows the dialog, and request reads the
 * fields back into a ProductRequest.
 */
#include "ui/product_import_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "engine/online_import.h"
#include "ui/placed_controls.h"

namespace corvane::ui {

namespace {

constexpr QSize DIALOG_SIZE{420, 128};
// The order matters, because the selected index becomes pictureType: 0 for main pictures, 1 for
// colour pictures, 2 for both.
const char* const PICTURE_TYPES[] = {QT_TRANSLATE_NOOP("ProductImportDialog", "主图"),
                                     QT_TRANSLATE_NOOP("ProductImportDialog", "颜色分类图"),
                                     QT_TRANSLATE_NOOP("ProductImportDialog", "主图 + 颜色分类图")};

}  // namespace

ProductImportDialog::ProductImportDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Dialog_Load_Baobei"));
    setWindowTitle(tr("加载宝贝图片"));
    setModal(true);
    setFixedSize(DIALOG_SIZE);

    const QString typesLabel = tr("图片类型：");
    const QString addressLabel = tr("宝贝网址：");
    place_label(this, typesLabel, {16, 18, 72, 22});
    pictureTypes_ = place_drop_down_list(this, name_of_label(typesLabel), {92, 16, 180, 24});
    place_label(this, addressLabel, {16, 54, 72, 22});
    address_ = place_edit(this, name_of_label(addressLabel), {92, 52, 312, 24});
    // Longer input is cut off while typing, at 511 characters.
    address_->setMaxLength(PRODUCT_ADDRESS_MAX_CHARS);
    ok_ = place_button(this, tr("确定"), {232, 90, 80, 26});
    cancel_ = place_button(this, tr("取消"), {324, 90, 80, 26});
    ok_->setDefault(true);
    setTabOrder(pictureTypes_, address_);
    setTabOrder(address_, ok_);
    setTabOrder(ok_, cancel_);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ProductImportDialog::prepare(int dialogMode) {
    pictureTypes_->clear();
    // For example, any mode other than DIALOG_MODE_ALL_TYPES offers only "主图", so the request
    // always carries pictureType 0.
    int offered = dialogMode == DIALOG_MODE_ALL_TYPES ? 3 : 1;
    for (int i = 0; i < offered; ++i) pictureTypes_->addItem(tr(PICTURE_TYPES[i]));
    pictureTypes_->setCurrentIndex(0);
    address_->clear();
    address_->setFocus();
}

ProductRequest ProductImportDialog::request(bool confirmed) const {
    // A cancelled dialog gives a default request: not confirmed, with an empty address and type 0.
    if (!confirmed) return {};
    return {true, address_->text(), pictureTypes_->currentIndex()};
}

ProductRequest ProductImportDialog::ask(int dialogMode) {
    prepare(dialogMode);
    return request(exec() == QDialog::Accepted);
}

}  // namespace corvane::ui
