/*
 * Schedules a test script for the window's next event-loop pass, then rejects any dialog the
 * script left visible.
 */
#include "widget_driver.h"

#include <QDialog>
#include <QTimer>

namespace corvane::ui::test {

void when_shown(QWidget* window, std::function<void()> script) {
    QTimer::singleShot(0, window, [window, script = std::move(script)] {
        script();
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
    });
}

}  // namespace corvane::ui::test
