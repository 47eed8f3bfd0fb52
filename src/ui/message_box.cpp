/*
 * Shows message boxes through one function, show_message, which every titled helper calls with a
 * caption, icon and button set. While a ScopedMessageAnswerer is alive its function takes each
 * request instead of a box, and nested scopes restore the one before them. Real boxes get Chinese
 * button labels, accessible names without the keyboard mark, and an Escape button chosen from the
 * buttons present.
 */
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QRegularExpression>

namespace corvane::ui {

namespace {

// A function-local static, made on first use; while it is empty, real boxes are shown.
ScopedMessageAnswerer::Answerer& current_answerer() {
    static ScopedMessageAnswerer::Answerer answerer;
    return answerer;
}

Answer answer_of(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Any other button, Ok included, maps to Answer::Ok.
    default: return Answer::Ok;
    }
}

}  // namespace

Answer show_message(QWidget* owner, const MessageRequest& request) {
    if (current_answerer()) return current_answerer()(request);
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, owner);
    const std::pair<QMessageBox::StandardButton, const char*> labels[] = {
        {QMessageBox::Ok, QT_TRANSLATE_NOOP("MessageBox", "确定")},
        {QMessageBox::Yes, QT_TRANSLATE_NOOP("MessageBox", "是(&Y)")},
        {QMessageBox::No, QT_TRANSLATE_NOOP("MessageBox", "否(&N)")},
        {QMessageBox::Cancel, QT_TRANSLATE_NOOP("MessageBox", "取消")}};
    for (const auto& [button, label] : labels)
        if (QAbstractButton* shown = box.button(button)) {
            // QT_TRANSLATE_NOOP only marked the labels, so they are translated here, when the box
            // is built.
            shown->setText(QCoreApplication::translate("MessageBox", label));
            // The accessible name is the text without its keyboard mark: "是(&Y)" is "是", "&Yes" is "Yes".
            shown->setAccessibleName(shown->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))));
        }
    // Cancel wins over No as the Escape button; a box with only Ok gets none here.
    if (request.buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (request.buttons & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // When no button was clicked, the answer is Cancel.
    return clicked ? answer_of(box.standardButton(clicked)) : Answer::Cancel;
}

QString error_title() { return QCoreApplication::translate("MessageBox", "错误"); }

QString notice_title() { return QCoreApplication::translate("MessageBox", "提示"); }

QString question_title() { return QCoreApplication::translate("MessageBox", "询问"); }

Answer show_error(QWidget* owner, const QString& text) {
    return show_message(owner, {error_title(), text, QMessageBox::Critical, QMessageBox::Ok});
}

Answer show_notice(QWidget* owner, const QString& text) {
    return show_message(owner, {notice_title(), text, QMessageBox::Information, QMessageBox::Ok});
}

Answer show_warning(QWidget* owner, const QString& text) {
    return show_message(owner, {notice_title(), text, QMessageBox::Warning, QMessageBox::Ok});
}

Answer ask_yes_no_cancel(QWidget* owner, const QString& text) {
    return show_message(owner, {question_title(), text, QMessageBox::Question,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
}

Answer ask_yes_no(QWidget* owner, const QString& caption, const QString& text, QMessageBox::Icon icon) {
    return show_message(owner, {caption, text, icon, QMessageBox::Yes | QMessageBox::No});
}

// The current answerer is moved aside before the new one goes in, so the destructor can put it
// back; scopes must end in the reverse order of their creation.
ScopedMessageAnswerer::ScopedMessageAnswerer(Answerer answer) : previous_(std::move(current_answerer())) {
    current_answerer() = std::move(answer);
}

ScopedMessageAnswerer::~ScopedMessageAnswerer() { current_answerer() = std::move(previous_); }

}  // namespace corvane::ui
