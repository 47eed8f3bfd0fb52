/*
 * Gives the program's settings windows their shared frame: a fixed-size modal dialog with only a
 * title, system menu and close box. Subclasses supply reset_fields, try_accept and first_field;
 * run resets the fields, centres the window and runs it modally, and "确定" goes through try_accept
 * so invalid values keep the window open.
 */
#include "ui/settings_dialog.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "ui/message_box.h"
#include "ui/placed_controls.h"

namespace corvane::ui {

SettingsDialog::SettingsDialog(QWidget* owner, const char* windowClass, const QString& title,
                               QSize clientSize)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(windowClass);
    setWindowTitle(title);
    setAccessibleName(title);
    setFixedSize(clientSize);
    setModal(true);
}

bool SettingsDialog::run() {
    reset_fields();
    // A dialog already shown is not run a second time: its fields are reset and it is brought to
    // the front.
    if (isVisible()) {
        activateWindow();
        first_field()->setFocus();
        return false;
    }
    centre_on_screen();
    return exec() == QDialog::Accepted;
}

void SettingsDialog::add_ok_cancel(QRect okPlace, QRect cancelPlace) {
    QPushButton* ok = place_button(this, tr("确定"), okPlace);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { try_accept(); });
    connect(place_button(this, tr("取消"), cancelPlace), &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsDialog::warn(QWidget* field, const QString& message) {
    show_warning(this, message);
    field->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    first_field()->setFocus(Qt::ActiveWindowFocusReason);
}

void SettingsDialog::centre_on_screen() {
    // The owner's screen is used when there is an owner, else the primary screen; with no screen
    // at all the window keeps its position.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace corvane::ui
