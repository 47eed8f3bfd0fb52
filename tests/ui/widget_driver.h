#pragma once
// Driving real widgets the way assistive technology does: controls are found
// by their accessible names, message boxes are read and answered as they
// appear, and a script runs while a modal window's own loop is running.
#include <functional>
#include <ostream>

#include <QList>
#include <QString>
#include <QWidget>

#include "ui/message_box.h"

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace corvane::ui::testing {

// The `nth` (from 0, in creation order) descendant of `root` of type T with
// that accessible name; nullptr when there is none.
template <typename T>
T* find_named(const QWidget* root, const QString& name, int nth = 0) {
    for (T* widget : root->findChildren<T*>()) {
        if (widget->accessibleName() == name && nth-- == 0) return widget;
    }
    return nullptr;
}

// While it lives, message boxes are not shown: each one is kept and answered
// with `answer`.
class MessageRecorder {
public:
    explicit MessageRecorder(Answer answer = Answer::Ok);
    void set_answer(Answer answer) { answer_ = answer; }
    const QList<MessageRequest>& seen() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    Answer answer_;
    QList<MessageRequest> seen_;
    ScopedMessageAnswerer scope_;
};

// Runs `script` as soon as the event loop runs, i.e. inside the modal loop
// that the caller starts next; `window` is closed afterwards when the script
// left it open, so a failing test never hangs.
void when_shown(QWidget* window, std::function<void()> script);

}  // namespace corvane::ui::testing
