#pragma once
// Driving real widgets the way assistive technology does: controls are found
// by their accessible names, message boxes are read and answered as they
// appear, and a script runs while a modal window's own loop is running.
#include <functional>
#include <ostream>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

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

struct SeenMessage {
    QString title;
    QString text;
};

// While it lives, answers every message box that shows up with `answer`,
// keeping what each one said.
class MessageBoxAnswerer : public QObject {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);
    void set_answer(QMessageBox::StandardButton answer) { answer_ = answer; }
    const QList<SeenMessage>& seen() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    void answer_open_boxes();

    QMessageBox::StandardButton answer_;
    QTimer poll_;
    QList<SeenMessage> seen_;
};

// Runs `script` as soon as the event loop runs, i.e. inside the modal loop
// that the caller starts next; `window` is closed afterwards when the script
// left it open, so a failing test never hangs.
void when_shown(QWidget* window, std::function<void()> script);

}  // namespace corvane::ui::testing
