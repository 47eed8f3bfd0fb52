#pragma once
// "自定义视频尺寸": the width and height of a video size of the user's own.
#include <optional>

#include "engine/settings_checks.h"
#include "ui/settings_dialog.h"

class QLineEdit;

namespace corvane::ui {

class CustomSizeDialog : public SettingsDialog {
    Q_OBJECT
public:
    explicit CustomSizeDialog(QWidget* owner);

    // Both boxes start empty; the size when "确定" accepted it, else none.
    std::optional<VideoSize> ask();

protected:
    void reset_fields() override;
    void try_accept() override;
    QWidget* first_field() const override;

private:
    QLineEdit* width_;
    QLineEdit* height_;
    VideoSize accepted_;
};

}  // namespace corvane::ui
