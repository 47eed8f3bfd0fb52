#include "ui/settings_dialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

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
    if (isVisible()) {
        activateWindow();
        first_field()->setFocus();
        return false;
    }
    centre_on_screen();
    return exec() == QDialog::Accepted;
}

QLabel* SettingsDialog::add_label(const QString& text, QRect place) {
    auto* label = new QLabel(text, this);
    label->setGeometry(place);
    label->setAccessibleName(text);
    return label;
}

QLineEdit* SettingsDialog::add_edit(const QString& accessibleName, QRect place) {
    auto* edit = new QLineEdit(this);
    edit->setGeometry(place);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QComboBox* SettingsDialog::add_drop_down_list(const QString& accessibleName, QRect place) {
    auto* list = new QComboBox(this);
    list->setGeometry(place);
    list->setAccessibleName(accessibleName);
    return list;
}

QPushButton* SettingsDialog::add_button(const QString& text, QRect place) {
    auto* button = new QPushButton(text, this);
    button->setGeometry(place);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    return button;
}

void SettingsDialog::add_ok_cancel(QRect okPlace, QRect cancelPlace) {
    QPushButton* ok = add_button(QStringLiteral("确定"), okPlace);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { try_accept(); });
    connect(add_button(QStringLiteral("取消"), cancelPlace), &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsDialog::warn(QWidget* field, const QString& message) {
    QMessageBox::warning(this, QStringLiteral("提示"), message);
    field->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    first_field()->setFocus(Qt::ActiveWindowFocusReason);
}

void SettingsDialog::centre_on_screen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace corvane::ui
