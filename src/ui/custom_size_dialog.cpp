/*
 * A width and height dialog whose boxes take only digits, up to CUSTOM_SIZE_MAX_DIGITS of them.
 * ask runs the dialog after reset_fields has emptied both boxes. try_accept passes both texts to
 * check_custom_video_size. A warning names the box to point at; otherwise the size is stored in
 * accepted_ and the dialog accepts.
 */
#include "ui/custom_size_dialog.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ui/placed_controls.h"

namespace corvane::ui {

namespace {

QLineEdit* make_digits_box(QLineEdit* box) {
    box->setMaxLength(CUSTOM_SIZE_MAX_DIGITS);
    box->setAlignment(Qt::AlignRight);
    // The pattern also allows an empty box, so emptiness is left to check_custom_video_size. The
    // validator is parented to the box.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    return box;
}

}  // namespace

CustomSizeDialog::CustomSizeDialog(QWidget* owner)
    : SettingsDialog(owner, "Custom_Video_Size", tr("自定义视频尺寸"), {346, 90}) {
    place_label(this, tr("设置输出视频的尺寸："), {16, 16, 296, 21});
    const QString width = tr("宽："), height = tr("高：");
    place_label(this, width, {16, 53, 26, 15});
    width_ = make_digits_box(place_edit(this, name_of_label(width), {44, 49, 38, 20}));
    place_label(this, height, {99, 53, 26, 15});
    height_ = make_digits_box(place_edit(this, name_of_label(height), {127, 49, 38, 20}));
    add_ok_cancel({190, 48, 60, 23}, {259, 48, 60, 23});
}

std::optional<VideoSize> CustomSizeDialog::ask() {
    // accepted_ is only set by try_accept, so it is returned only after an accept.
    if (!run()) return std::nullopt;
    return accepted_;
}

void CustomSizeDialog::reset_fields() {
    width_->clear();
    height_->clear();
}

void CustomSizeDialog::try_accept() {
    const auto checked = check_custom_video_size(width_->text().toStdString(), height_->text().toStdString());
    if (const auto* warning = std::get_if<FieldWarning>(&checked)) {
        // Any field other than CUSTOM_WIDTH_FIELD is shown on the height box.
        warn(warning->field == CUSTOM_WIDTH_FIELD ? width_ : height_, QString::fromStdString(warning->message));
        return;
    }
    accepted_ = std::get<VideoSize>(checked);
    accept();
}

QWidget* CustomSizeDialog::first_field() const { return width_; }

}  // namespace corvane::ui
