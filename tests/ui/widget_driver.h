#pragma once
// Driving modal windows: a script runs while a window's own loop is running,
// and controls that share an accessible name are told apart by their order.
#include <functional>
#include <ostream>

#include <QString>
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

}  // namespace corvane::ui::test
