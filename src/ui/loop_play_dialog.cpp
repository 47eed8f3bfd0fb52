/*
 * Builds the loop-play settings dialog on the SettingsDialog base and hands back the chosen
 * transition code. ask stores the starting code for reset_fields to select, and reads accepted_,
 * which try_accept fills, only when run() reports success.
 */
#include "ui/loop_play_dialog.h"

#include "engine/animation_choice.h"
#include "ui/animation_choice_list.h"
#include "ui/placed_controls.h"

namespace corvane::ui {

LoopPlayDialog::LoopPlayDialog(QWidget* owner)
    : SettingsDialog(owner, "Image_Loop_Play_Config", tr("图片循环播放设置"), {562, 153}) {
    place_label(this, tr("当勾选【当音频长度 > 视频长度时, 图片循环播放】选项，同时第一张图片设置为【无动画】时："),
              {23, 23, 533, 19});
    const QString prompt = tr("第一张图片在循环播放时的过渡动画设置为：");
    place_label(this, prompt, {23, 58, 243, 19});
    animations_ = new AnimationChoiceList(this);
    animations_->setGeometry(268, 54, 159, 21);
    animations_->setAccessibleName(name_of_label(prompt));
    // When the popup closes on a separator row, the list falls back to its first row, so a
    // separator never stays shown.
    connect(animations_, &AnimationChoiceList::popup_closed, this, [this] {
        if (animations_->shows_separator()) animations_->setCurrentIndex(0);
    });
    add_ok_cancel({189, 106, 81, 23}, {287, 106, 81, 23});
}

std::optional<int> LoopPlayDialog::ask(int currentCode) {
    currentCode_ = currentCode;
    // A cancelled run returns nothing, so an accepted_ left from an earlier run is never handed
    // out.
    if (!run()) return std::nullopt;
    return accepted_;
}

void LoopPlayDialog::reset_fields() {
    animations_->select_code(currentCode_);
}

void LoopPlayDialog::try_accept() {
    // The code is read before the reset below, so the reset only changes what the list shows, not
    // the value returned.
    accepted_ = animations_->chosen_code();
    // A separator line stands for no animation, and says so from now on.
    if (animations_->shows_separator()) animations_->setCurrentIndex(0);
    accept();
}

QWidget* LoopPlayDialog::first_field() const { return animations_; }

}  // namespace corvane::ui
