#pragma once
// The program's message boxes: a caption ("错误", "提示", "询问" …), an icon,
// a text and Chinese button labels. Every box of the main window goes through
// here, so a test can answer them without a modal loop.
#include <functional>

#include <QMessageBox>
#include <QString>

namespace corvane::ui {

enum class Answer { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows the box modally over `owner` and returns the button pressed; closing
// the box counts as the last button (Cancel, or No for a Yes/No question).
Answer show_message(QWidget* owner, const MessageRequest& request);

// The boxes' titles in the program's language.
QString error_title();   // "错误"
QString notice_title();  // "提示"
QString question_title();  // "询问"

Answer show_error(QWidget* owner, const QString& text);                // "错误", error icon
Answer show_notice(QWidget* owner, const QString& text);               // "提示", information icon
Answer show_warning(QWidget* owner, const QString& text);              // "提示", warning icon
Answer ask_yes_no_cancel(QWidget* owner, const QString& text);         // "询问"
Answer ask_yes_no(QWidget* owner, const QString& caption, const QString& text,
                  QMessageBox::Icon icon = QMessageBox::Question);

// While an instance lives, boxes are not shown: `answer` gets each request
// and returns the button to take.
class ScopedMessageAnswerer {
public:
    using Answerer = std::function<Answer(const MessageRequest&)>;
    explicit ScopedMessageAnswerer(Answerer answer);
    ~ScopedMessageAnswerer();
    ScopedMessageAnswerer(const ScopedMessageAnswerer&) = delete;
    ScopedMessageAnswerer& operator=(const ScopedMessageAnswerer&) = delete;

private:
    Answerer previous_;
};

}  // namespace corvane::ui
