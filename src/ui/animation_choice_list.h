#pragma once
// A drop-down list of the animation chooser rows: "无动画", separator lines
// and the catalogue names in chooser order, in the program's language. It says
// when its list closes.
#include <QComboBox>

namespace corvane::ui {

class AnimationChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit AnimationChoiceList(QWidget* parent);

    // Selects the row showing `name`; the first row when none does.
    void select_name(const QString& name);
    // Selects the row of `code`; the first row when none has it.
    void select_code(int code);
    bool shows_separator() const;
    // The code of the shown row (ANIM_NONE for "无动画" and separators).
    int chosen_code() const;

    void hidePopup() override;

signals:
    // The list has closed and the row picked in it, if any, is the current one.
    void popup_closed();
};

}  // namespace corvane::ui
