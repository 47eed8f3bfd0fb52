#include "ui/animation_choice_list.h"

#include "engine/animation_choice.h"
#include "support/language.h"

namespace corvane::ui {

AnimationChoiceList::AnimationChoiceList(QWidget* parent) : QComboBox(parent) {
    // A row's code is its data; separators have none.
    for (const ChooserRow& row : animation_chooser_rows())
        addItem(QString::fromStdString(translated(row.text)), row.code ? QVariant(*row.code) : QVariant());
}

void AnimationChoiceList::select_name(const QString& name) {
    setCurrentIndex(std::max(0, findText(name, Qt::MatchExactly)));
}

void AnimationChoiceList::select_code(int code) { setCurrentIndex(std::max(0, findData(code))); }

bool AnimationChoiceList::shows_separator() const { return !currentData().isValid(); }

int AnimationChoiceList::chosen_code() const {
    const QVariant code = currentData();
    return code.isValid() ? code.toInt() : ANIM_NONE;
}

void AnimationChoiceList::hidePopup() {
    QComboBox::hidePopup();
    // A row picked in the list becomes the current one only after the list
    // has closed: the news goes out once it has.
    QMetaObject::invokeMethod(this, &AnimationChoiceList::popup_closed, Qt::QueuedConnection);
}

}  // namespace corvane::ui
