#pragma once

#include <QMainWindow>

namespace corvane::ui {

// Client area of the main window without the status bar; the height grows by
// twice the music list's extra height.
inline constexpr int CLIENT_WIDTH = 924;
inline constexpr int CLIENT_BASE_HEIGHT = 586;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The fixed panel every control is placed on, in client coordinates.
    QWidget* client() const { return client_; }

private:
    QWidget* client_ = nullptr;
};

}  // namespace corvane::ui
