#pragma once
// The notification-area icon shown while the close button has hidden the
// main window: a left click or "显示主窗口" brings the window back, "退出"
// quits. Its menu is made on first use.
#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace corvane::ui {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent);
    ~TrayIcon() override;

    // Whether the desktop has a notification area to put the icon in.
    static bool available();

    void show();
    void hide();
    bool visible() const;
    QMenu* menu();  // made on first call

signals:
    void show_window_requested();
    void quit_requested();

private:
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace corvane::ui
