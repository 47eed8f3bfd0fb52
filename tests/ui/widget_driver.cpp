#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace corvane::ui::testing {

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
    connect(&poll_, &QTimer::timeout, this, &MessageBoxAnswerer::answer_open_boxes);
    poll_.start(10);
}

void MessageBoxAnswerer::answer_open_boxes() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (!box || !box->isVisible()) continue;
        seen_.append({box->windowTitle(), box->text()});
        QAbstractButton* button = box->button(answer_);
        if (button) {
            button->click();
        } else {
            box->reject();
        }
    }
}

void when_shown(QWidget* window, std::function<void()> script) {
    QTimer::singleShot(0, window, [window, script = std::move(script)] {
        script();
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
    });
}

}  // namespace corvane::ui::testing
