#pragma once
// The information window "信息 - F2": a small log of the files the picture
// list and the imports could not use, green on black. It is created once
// with the main window and only hidden when closed.
#include <QWidget>

class QPlainTextEdit;

namespace corvane::ui {

inline constexpr const char* INFO_WINDOW_TITLE = QT_TRANSLATE_NOOP("InfoWindow", "信息 - F2");
inline constexpr QSize INFO_WINDOW_SIZE{530, 168};

class InfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit InfoWindow(QWidget* owner);

    QPlainTextEdit* log() const { return log_; }
    QString text() const;

public slots:
    // Adds `text` at the end followed by an empty line, scrolls to it and
    // shows the window.
    void append(const QString& text);
    // F2: shows the window when hidden, hides it when shown.
    void toggle();

private:
    void scroll_to_end();
    QPlainTextEdit* log_;
};

}  // namespace corvane::ui
