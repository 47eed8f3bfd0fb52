#pragma once
// "图片循环播放设置": the animation the first picture enters with when the
// pictures play again from the start.
#include <optional>

#include "ui/settings_dialog.h"

namespace corvane::ui {

class AnimationChoiceList;

class LoopPlayDialog : public SettingsDialog {
    Q_OBJECT
public:
    explicit LoopPlayDialog(QWidget* owner);

    // Opens with the row of `currentCode` chosen; the chosen code when
    // "确定" was pressed (ANIM_NONE for "无动画" or a separator), else none.
    std::optional<int> ask(int currentCode);

protected:
    void reset_fields() override;
    void try_accept() override;
    QWidget* first_field() const override;

private:
    AnimationChoiceList* animations_;
    int currentCode_ = 0;
    int accepted_ = 0;
};

}  // namespace corvane::ui
