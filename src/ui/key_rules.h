#pragma once
// The main window's keyboard and mouse rules, applied before a key or click
// reaches its widget: the accelerators (Ctrl+D, Ctrl+Left, Ctrl+Right, F5),
// Ctrl+A and Delete decided by the kind of widget that has the focus, F2 for
// the information window, and focus moved to whatever is clicked.
#include <functional>

#include <QObject>

class QWidget;

namespace corvane::ui {

class KeyRules : public QObject {
    Q_OBJECT
public:
    // Applies the rules to keys and clicks aimed at `window` or its children.
    explicit KeyRules(QWidget* window);

    // What the rules need to know about the picture strip and the music list.
    std::function<bool(const QWidget*)> isPictureStrip = [](const QWidget*) { return false; };
    std::function<bool(const QWidget*)> isMusicList = [](const QWidget*) { return false; };
    std::function<int()> selectedPictureCount = [] { return 0; };
    std::function<bool()> musicRowSelected = [] { return false; };
    // Widgets a click never takes the focus to (besides labels and the status bar).
    std::function<bool(const QWidget*)> keepsFocusAway = [](const QWidget*) { return false; };

signals:
    void remove_all_pictures();     // Ctrl+D
    void move_picture_left();       // Ctrl+Left
    void move_picture_right();      // Ctrl+Right
    void preview_animation();       // F5
    void select_all_pictures();     // Ctrl+A on the strip, a button, a list or the window
    void remove_selected_pictures();  // Delete with pictures selected
    void remove_music();            // Delete on the music list with a row selected
    void toggle_information_window();  // F2, anywhere
    // A left click landed on `widget`, after the focus rule; the strip hides
    // its animation chooser unless the focus is on it.
    void clicked(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongs_to_window(const QWidget* widget) const;
    bool handle_key(QWidget* target, int key, Qt::KeyboardModifiers modifiers);
    void handle_click(QWidget* target);

    QWidget* window_;
};

}  // namespace corvane::ui
