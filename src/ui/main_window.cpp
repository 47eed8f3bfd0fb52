#include "ui/main_window.h"

#include <QLayout>
#include <QStatusBar>

namespace corvane::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    client_ = new QWidget(this);
    client_->setFixedSize(CLIENT_WIDTH, CLIENT_BASE_HEIGHT);
    setCentralWidget(client_);
    statusBar()->setSizeGripEnabled(false);
    setWindowTitle(QStringLiteral("Corvane电子相册制作工具"));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace corvane::ui
