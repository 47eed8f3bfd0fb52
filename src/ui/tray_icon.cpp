/*
 * Keeps the notification-area icon and its menu, created on first use. The menu's "显示主窗口" and a
 * left-click both say show_window_requested, and "退出" says quit_requested.
 */
#include "ui/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include "engine/project.h"
#include "ui/toolbar_icons.h"

namespace corvane::ui {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

// The menu is created with no parent and a tray icon does not own its context menu, so it is
// deleted here.
TrayIcon::~TrayIcon() { delete menu_; }

bool TrayIcon::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

QMenu* TrayIcon::menu() {
    if (!menu_) {
        menu_ = new QMenu();
        menu_->addAction(tr("显示主窗口"), this, &TrayIcon::show_window_requested);
        menu_->addSeparator();
        menu_->addAction(tr("退出"), this, &TrayIcon::quit_requested);
    }
    return menu_;
}

void TrayIcon::show() {
    if (!icon_) {
        icon_ = new QSystemTrayIcon(tool_icon(ToolIcon::Program), this);
        icon_->setToolTip(QString::fromUtf8(translated(PRODUCT_NAME)));
        icon_->setContextMenu(menu());
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a plain click shows the window; the right-click menu is handled by the context
            // menu.
            if (reason == QSystemTrayIcon::Trigger) emit show_window_requested();
        });
    }
    icon_->show();
}

void TrayIcon::hide() {
    if (icon_) icon_->hide();
}

bool TrayIcon::visible() const { return icon_ && icon_->isVisible(); }

}  // namespace corvane::ui
