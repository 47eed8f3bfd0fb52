#pragma once
// Controls at fixed places on a fixed-size panel. Every control gets an
// accessible name: its visible text, or for edit boxes and lists the label
// placed before them, so assistive technology (and the tests) find it by name.
#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace corvane::ui {

QLabel* place_label(QWidget* parent, const QString& text, QRect place);
QCheckBox* place_check_box(QWidget* parent, const QString& text, QRect place);
QPushButton* place_button(QWidget* parent, const QString& text, QRect place);
// A drop-down list whose entries cannot be edited.
QComboBox* place_drop_down_list(QWidget* parent, const QString& accessibleName, QRect place);
QLineEdit* place_edit(QWidget* parent, const QString& accessibleName, QRect place);

// The name a label gives the control after it: its text without the colon.
QString name_of_label(const QString& labelText);

}  // namespace corvane::ui
