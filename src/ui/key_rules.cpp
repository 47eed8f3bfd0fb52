#include "ui/key_rules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>

namespace corvane::ui {

KeyRules::KeyRules(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

bool KeyRules::belongs_to_window(const QWidget* widget) const {
    return widget && (widget == window_ || window_->isAncestorOf(widget));
}

bool KeyRules::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Only the first delivery counts: the same key travelling up to the
        // parents of a widget that ignored it is not a key aimed at them.
        auto* target = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (!target || target != (focus ? focus : QApplication::activeWindow())) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
        // F2 works in every window but a modal dialog.
        if (plain && key->key() == Qt::Key_F2 && !QApplication::activeModalWidget()) {
            emit toggle_information_window();
            return true;
        }
        if (!belongs_to_window(target)) return false;
        return handle_key(target, key->key(), key->modifiers());
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && belongs_to_window(target) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            target->isWindow() == false)
            handle_click(target);
    }
    return false;
}

bool KeyRules::handle_key(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::ShiftModifier));
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    // The accelerators come first, whatever has the focus.
    if (ctrl && key == Qt::Key_D) return emit remove_all_pictures(), true;
    if (ctrl && key == Qt::Key_Left) return emit move_picture_left(), true;
    if (ctrl && key == Qt::Key_Right) return emit move_picture_right(), true;
    if (plain && key == Qt::Key_F5) return emit preview_animation(), true;

    const bool pictureControl = isPictureStrip(target) || qobject_cast<QAbstractButton*>(target) ||
                                qobject_cast<QComboBox*>(target) || target == window_;
    if (ctrl && key == Qt::Key_A) {
        if (auto* edit = qobject_cast<QLineEdit*>(target)) {
            edit->selectAll();
            return true;
        }
        if (pictureControl) {
            emit select_all_pictures();
            return true;
        }
        return false;
    }
    if (plain && key == Qt::Key_Delete) {
        if (selectedPictureCount() > 0 && pictureControl) {
            emit remove_selected_pictures();
            return true;
        }
        if (isMusicList(target) && musicRowSelected()) {
            emit remove_music();
            return true;
        }
        return false;
    }
    return false;
}

void KeyRules::handle_click(QWidget* target) {
    // A click moves the focus to the clicked control, even one that would not
    // take it by itself, so that the chooser and the caption box let go.
    const bool passive = qobject_cast<QLabel*>(target) || qobject_cast<QStatusBar*>(target) ||
                         target->inherits("QStatusBar") || keepsFocusAway(target);
    if (!passive && target->focusPolicy() == Qt::NoFocus) target->setFocus(Qt::MouseFocusReason);
    emit clicked(target);
}

}  // namespace corvane::ui
