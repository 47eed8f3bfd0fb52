/*
 * Creates labels, check boxes, buttons, drop-down lists and edit boxes as children of a panel at a
 * given rectangle. One shared helper gives each control its place and its accessible name. Buttons
 * and lists each get one more setting. name_of_label turns a label's text into the name for the
 * edit box or list placed after it.
 */
#include "ui/placed_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::ui {

namespace {

// Sets the place and the name, then returns the same pointer, typed as the control, so callers can
// keep setting it up.
template <typename Control>
Control* placed(Control* control, const QString& accessibleName, QRect place) {
    control->setGeometry(place);
    control->setAccessibleName(accessibleName);
    return control;
}

}  // namespace

QLabel* place_label(QWidget* parent, const QString& text, QRect place) {
    return placed(new QLabel(text, parent), text, place);
}

QCheckBox* place_check_box(QWidget* parent, const QString& text, QRect place) {
    return placed(new QCheckBox(text, parent), text, place);
}

QPushButton* place_button(QWidget* parent, const QString& text, QRect place) {
    auto* button = placed(new QPushButton(text, parent), text, place);
    // Not auto-default, so the button does not become the panel's default button when it takes the
    // focus.
    button->setAutoDefault(false);
    return button;
}

QComboBox* place_drop_down_list(QWidget* parent, const QString& accessibleName, QRect place) {
    auto* list = placed(new QComboBox(parent), accessibleName, place);
    list->setEditable(false);
    return list;
}

QLineEdit* place_edit(QWidget* parent, const QString& accessibleName, QRect place) {
    return placed(new QLineEdit(parent), accessibleName, place);
}

QString name_of_label(const QString& labelText) {
    QString name = labelText;
    // Strips any run of trailing full-width or ASCII colons, in any mix: "视频尺寸：" gives "视频尺寸".
    // Text without a colon comes back unchanged, and text made only of colons gives an empty name.
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))  // "：" or ":"
        name.chop(1);
    return name;
}

}  // namespace corvane::ui
