/*
 * A tool window holding a read-only log. append inserts the text and a blank line, moving to the
 * end before and after each insertion, and shows the window when it is hidden.
 */
#include "ui/info_window.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace corvane::ui {

InfoWindow::InfoWindow(QWidget* owner) : QWidget(owner, Qt::Tool), log_(new QPlainTextEdit(this)) {
    setWindowTitle(tr(INFO_WINDOW_TITLE));
    setAccessibleName(windowTitle());
    // A log beside the work: showing it leaves the keyboard where the user is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(INFO_WINDOW_SIZE);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(log_);
    log_->setReadOnly(true);
    log_->setAccessibleName(windowTitle());
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The colours are set both by the style sheet and by the palette.
    log_->setStyleSheet("QPlainTextEdit { color: #00ff00; background-color: #000000; }");
    QPalette colours = log_->palette();
    colours.setColor(QPalette::Text, QColor(0x00, 0xff, 0x00));
    colours.setColor(QPalette::Base, Qt::black);
    log_->setPalette(colours);
}

QString InfoWindow::text() const { return log_->toPlainText(); }

void InfoWindow::scroll_to_end() {
    log_->moveCursor(QTextCursor::End);
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

void InfoWindow::append(const QString& text) {
    // insertPlainText inserts at the cursor, which a click in the log may have moved, so the
    // cursor goes to the end first.
    scroll_to_end();
    log_->insertPlainText(text);
    scroll_to_end();
    log_->insertPlainText("\n\n");
    scroll_to_end();
    if (isHidden()) show();
}

// Visible becomes the opposite of the current state: a hidden window is shown and a shown one is
// hidden.
void InfoWindow::toggle() { setVisible(isHidden()); }

}  // namespace corvane::ui
