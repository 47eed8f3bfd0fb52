#pragma once
// "【加文字】边距设置": the caption margins, as percentages of the video's
// width and height.
#include <array>
#include <optional>

#include "engine/settings_checks.h"
#include "ui/settings_dialog.h"

class QLineEdit;

namespace corvane::ui {

class CaptionMarginDialog : public SettingsDialog {
    Q_OBJECT
public:
    explicit CaptionMarginDialog(QWidget* owner);

    // Opens with `current` in the boxes; the new margins when "确定"
    // accepted them, else none. "全部使用默认值" fills in `defaults`.
    std::optional<CaptionMargins> ask(const CaptionMargins& current,
                                      const CaptionMargins& defaults = DEFAULT_CAPTION_MARGINS);

protected:
    void reset_fields() override;
    void try_accept() override;
    QWidget* first_field() const override;

private:
    void show_texts(const MarginTexts& texts);

    std::array<QLineEdit*, MARGIN_BOX_COUNT> boxes_{};
    CaptionMargins current_{};
    CaptionMargins defaults_ = DEFAULT_CAPTION_MARGINS;
    CaptionMargins accepted_{};
};

}  // namespace corvane::ui
