/*
 * Builds the caption-margin dialog from the MARGIN_ROWS table, one label, box and unit per
 * MarginBox, with boxes_ indexed by that value. ask stores the current and default margins and
 * then runs the dialog. reset_fields fills the boxes from current_, and the defaults button fills
 * them from defaults_. try_accept checks the texts with check_caption_margins, and either points
 * at the offending box or stores accepted_ for ask to return.
 */
#include "ui/caption_margin_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/placed_controls.h"

namespace corvane::ui {

namespace {

// Every box has this size at its row's top-left corner; {70, 89} gives QRect(70, 89, 41, 20).
constexpr QSize MARGIN_BOX_SIZE{41, 20};

// The texts are marked with QT_TRANSLATE_NOOP under the context "CaptionMarginDialog", so tr() in
// the constructor finds their translations.
struct MarginRow {
    MarginBox box;
    const char* label;
    QRect labelPlace;
    QPoint boxPlace;
    const char* unit;
    QRect unitPlace;
};

// In creation (and tab) order, which is also the order of the checks.
const MarginRow MARGIN_ROWS[] = {
    {MARGIN_CENTER_BOTTOM, QT_TRANSLATE_NOOP("CaptionMarginDialog", "下边距："), {19, 92, 51, 21}, {70, 89}, QT_TRANSLATE_NOOP("CaptionMarginDialog", "% (视频高度的百分比)"), {114, 92, 132, 21}},
    {MARGIN_LEFT, QT_TRANSLATE_NOOP("CaptionMarginDialog", "左边距："), {19, 182, 51, 21}, {70, 180}, "%", {114, 183, 12, 21}},
    {MARGIN_RIGHT, QT_TRANSLATE_NOOP("CaptionMarginDialog", "右边距："), {162, 182, 51, 21}, {213, 180}, "%", {257, 183, 12, 21}},
    {MARGIN_TOP, QT_TRANSLATE_NOOP("CaptionMarginDialog", "上边距："), {19, 219, 51, 21}, {70, 217}, "%", {114, 220, 12, 21}},
    {MARGIN_BOTTOM, QT_TRANSLATE_NOOP("CaptionMarginDialog", "下边距："), {162, 219, 51, 21}, {213, 217}, "%", {257, 220, 12, 21}},
};

}  // namespace

CaptionMarginDialog::CaptionMarginDialog(QWidget* owner)
    : SettingsDialog(owner, "Watermark_Margin_Config", tr("【加文字】边距设置"), {396, 326}) {
    place_label(this, tr("说明：边距的值以视频的宽度与高度做为参照依据。"), {19, 19, 376, 21});
    place_label(this, tr("【加文字】 位置：【中间下方】的下边距设置"), {16, 59, 268, 21});
    QPushButton* defaults = nullptr;
    for (const MarginRow& row : MARGIN_ROWS) {
        // The corner heading goes in when the left row comes up, between the bottom-centre row and
        // the four corner rows.
        if (row.box == MARGIN_LEFT)
            place_label(this, tr("【加文字】 位置：左上角、左下角、右上角、右下角的边距设置"), {16, 149, 398, 21});
        const QString label = tr(row.label);
        place_label(this, label, row.labelPlace);
        QLineEdit* box = place_edit(this, name_of_label(label), QRect(row.boxPlace, MARGIN_BOX_SIZE));
        box->setAlignment(Qt::AlignRight);
        // Boxes are stored by MarginBox value, so show_texts and try_accept can walk them as 0 to
        // MARGIN_BOX_COUNT - 1.
        boxes_[row.box] = box;
        place_label(this, tr(row.unit), row.unitPlace);
        // Made straight after the bottom-centre box, so the button follows it in tab order.
        if (row.box == MARGIN_CENTER_BOTTOM)
            defaults = place_button(this, tr("全部使用默认值"), {268, 86, 108, 23});
    }
    // defaults_ is read at click time, so the button shows the defaults passed to the latest ask.
    connect(defaults, &QPushButton::clicked, this, [this] { show_texts(caption_margin_texts(defaults_)); });
    add_ok_cancel({116, 272, 75, 23}, {209, 272, 75, 23});
}

std::optional<CaptionMargins> CaptionMarginDialog::ask(const CaptionMargins& current,
                                                       const CaptionMargins& defaults) {
    // Both are set before run(), because resetting the fields and the defaults button read them
    // while the dialog is open.
    current_ = current;
    defaults_ = defaults;
    if (!run()) return std::nullopt;
    return accepted_;
}

void CaptionMarginDialog::show_texts(const MarginTexts& texts) {
    for (int box = 0; box < MARGIN_BOX_COUNT; ++box) boxes_[box]->setText(QString::fromStdString(texts[box]));
}

void CaptionMarginDialog::reset_fields() { show_texts(caption_margin_texts(current_)); }

// On a warning the dialog stays open with the offending box pointed out; only texts that pass
// become accepted_.
void CaptionMarginDialog::try_accept() {
    MarginTexts texts;
    for (int box = 0; box < MARGIN_BOX_COUNT; ++box) texts[box] = boxes_[box]->text().toStdString();
    const auto checked = check_caption_margins(texts);
    if (const auto* warning = std::get_if<FieldWarning>(&checked)) {
        warn(boxes_[warning->field], QString::fromStdString(warning->message));
        return;
    }
    accepted_ = std::get<CaptionMargins>(checked);
    accept();
}

// The bottom-centre box is the first one created.
QWidget* CaptionMarginDialog::first_field() const { return boxes_[MARGIN_CENTER_BOTTOM]; }

}  // namespace corvane::ui
