#include "ui/animation_choice_list.h"

#include "engine/animation_choice.h"

namespace corvane::ui {

AnimationChoiceList::AnimationChoiceList(QWidget* parent) : QComboBox(parent) {
    for (const ChooserRow& row : animation_chooser_rows()) addItem(QString::fromStdString(row.text));
}

void AnimationChoiceList::select_name(const QString& name) {
    setCurrentIndex(std::max(0, findText(name, Qt::MatchExactly)));
}

bool AnimationChoiceList::shows_separator() const { return is_chooser_separator(currentText().toStdString()); }

int AnimationChoiceList::chosen_code() const { return animation_code_of_choice(currentText().toStdString()); }

void AnimationChoiceList::hidePopup() {
    QComboBox::hidePopup();
    // A row picked in the list becomes the current one only after the list
    // has closed: the news goes out once it has.
    QMetaObject::invokeMethod(this, &AnimationChoiceList::popup_closed, Qt::QueuedConnection);
}

}  // namespace corvane::ui
