#pragma once
// Driving modal windows: a script runs while a window's own loop is running,
// controls that share an accessible name are told apart by their order, and
// a test waits for what other threads report.
#include <functional>
#include <ostream>

#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QWidget>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace corvane::ui::test {

// The `nth` (from 0, in creation order) descendant of `root` of type T with
// that accessible name, for names that several controls share; nullptr when
// there is none.
template <typename T>
T* find_nth_named(const QWidget* root, const QString& name, int nth) {
    for (T* widget : root->findChildren<T*>()) {
        if (widget->accessibleName() == name && nth-- == 0) return widget;
    }
    return nullptr;
}

// Runs `script` as soon as the event loop runs, i.e. inside the modal loop
// that the caller starts next; `window` is closed afterwards when the script
// left it open, so a failing test never hangs.
void when_shown(QWidget* window, std::function<void()> script);

// Lets events (queued reports of other threads among them) arrive until
// `done` holds or `ms` have passed; whether it holds.
template <typename Predicate>
bool wait_until(Predicate done, int ms = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QTest::qWait(10);
    return done();
}

}  // namespace corvane::ui::test
