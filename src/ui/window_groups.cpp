/*
 * Builds the four setting groups as group boxes at fixed rectangles, each with an inner panel of
 * the same size, and places every label, list, edit, switch and button on that panel at absolute
 * coordinates. Each group's apply_enabling works out its controls' enabled state from its switch.
 * Nothing here connects signals, so the caller must run apply_enabling again whenever a switch,
 * the music selection or the picture selection changes. CaptionGroup also remembers whether a
 * single picture is selected, and set_single_picture_selected stores that before it reruns the
 * rule.
 */
#include "ui/window_groups.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/placed_controls.h"

namespace corvane::ui {

namespace {

// Every group starts one pixel in from the parent's left edge and is 916 wide. GROUP_HEIGHT is the
// base height, to which BgsoundGroup adds twice its list's extra height. MUSIC_LIST_HEIGHT is the
// base height that music_list_extra_height measures against.
constexpr int GROUP_X = 1;
constexpr int GROUP_WIDTH = 916;
constexpr int GROUP_HEIGHT = 62;
constexpr int MUSIC_LIST_HEIGHT = 36;

// A label and the drop-down list it names, side by side.
QComboBox* labelled_list(QWidget* panel, const QString& label, QRect labelPlace, QRect listPlace) {
    place_label(panel, label, labelPlace);
    // The list is named after its label's text, as name_of_label gives it.
    return place_drop_down_list(panel, name_of_label(label), listPlace);
}

QLineEdit* labelled_edit(QWidget* panel, const QString& label, QRect labelPlace, QRect editPlace) {
    place_label(panel, label, labelPlace);
    return place_edit(panel, name_of_label(label), editPlace);
}

// A switch sitting on the group's top edge covers the frame line behind it,
// as far along the edge as its text needs: nothing else sits there.
QCheckBox* edge_switch(QWidget* panel, const QString& text, QRect place) {
    QCheckBox* box = place_check_box(panel, text, place);
    box->setAutoFillBackground(true);
    // Only widens the switch, never narrows it, and keeps the given height. With a 60-pixel place
    // and text needing 72, the switch becomes 72 wide, and its filled background hides that much
    // of the frame line.
    box->resize(std::max(place.width(), box->sizeHint().width()), place.height());
    return box;
}

// Only the panel's direct children are touched, and `except` keeps its state, so a group's switch
// stays usable to turn the group back on.
void set_children_enabled(QWidget* panel, QWidget* except, bool enabled) {
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != except) child->setEnabled(enabled);
}

// A face on which white text cannot be read: every channel at 0xE0 or above.
bool is_light_face(const QColor& face) {
    constexpr int LIGHT = 0xE0;
    // For example #E0E0E0 counts as light, while #F0F0DF does not, because its blue is 0xDF.
    return face.red() >= LIGHT && face.green() >= LIGHT && face.blue() >= LIGHT;
}

// The value is padded to six lowercase hex digits, so 0x0000FF gives "#0000ff".
QString css_color(unsigned rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')); }

}  // namespace

ControlGroup::ControlGroup(QWidget* parent, const QString& title, const QString& accessibleName, QRect place)
    : QGroupBox(title, parent), panel_(new QWidget(this)) {
    setGeometry(place);
    setAccessibleName(accessibleName);
    // The frame line runs through the middle of the title, as the switches
    // on the top edge expect.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 2px; }"));
    // The panel covers the whole group from its corner, so the coordinates of controls placed on
    // the panel are also coordinates within the group.
    panel_->setGeometry(0, 0, place.width(), place.height());
}

void ControlGroup::set_height(int height) {
    resize(width(), height);
    // Both the group and the panel are resized, so the panel keeps covering the whole group.
    panel_->resize(width(), height);
}

void fill_drop_down_list(QComboBox* list, const QStringList& entries, int selected) {
    // blockSignals returns the earlier state, and it is restored rather than cleared, so blocking
    // set by an outer caller stays in force. While blocked, clearing and refilling fire no change
    // signals at the caller's handlers.
    const bool blocked = list->blockSignals(true);
    list->clear();
    list->addItems(entries);
    // With no entries nothing is selected; otherwise `selected` is passed on unchecked.
    list->setCurrentIndex(entries.isEmpty() ? -1 : selected);
    list->blockSignals(blocked);
}

CaptionGroup::CaptionGroup(QWidget* parent, int y)
    : ControlGroup(parent, QString(), tr("加文字"), QRect(GROUP_X, y, GROUP_WIDTH, GROUP_HEIGHT)) {
    QWidget* p = panel();
    enable = edge_switch(p, tr("加文字"), QRect(9, 0, 60, 17));
    position = labelled_list(p, tr("位置："), QRect(12, 28, 37, 19), QRect(49, 24, 133, 21));
    text = labelled_edit(p, tr("文字："), QRect(194, 28, 36, 19), QRect(232, 24, 201, 20));
    font = labelled_list(p, tr("字体："), QRect(443, 28, 36, 19), QRect(480, 24, 80, 21));
    size = labelled_list(p, tr("字号："), QRect(568, 28, 36, 19), QRect(605, 24, 46, 21));
    color = labelled_list(p, tr("颜色："), QRect(662, 28, 36, 19), QRect(699, 24, 80, 21));
    sample = place_label(p, tr("文字示例"), QRect(792, 24, 75, 21));
    sample->setAlignment(Qt::AlignCenter);
    sample->setAutoFillBackground(true);
    help = place_button(p, QStringLiteral("?"), QRect(879, 23, 26, 23));
    help->setAccessibleDescription(tr("文字帮助"));
}

void CaptionGroup::apply_enabling() {
    // The switch must be enabled as well as checked, so disabling the switch itself turns off the
    // whole group even while it is ticked.
    const bool on = enable->isEnabled() && enable->isChecked();
    set_children_enabled(panel(), enable, on);
    // A picture's own caption settings need that one picture.
    position->setEnabled(on && singlePicture_);
    text->setEnabled(on && singlePicture_);
}

void CaptionGroup::set_single_picture_selected(bool single) {
    // The flag is stored before apply_enabling, which reads it.
    singlePicture_ = single;
    apply_enabling();
}

void CaptionGroup::show_sample(unsigned textRgb, unsigned boxRgb, bool outlined) {
    // With captions off only the background is set, so the text keeps its default colour.
    if (!enable->isChecked()) {
        sample->setStyleSheet(QStringLiteral("QLabel { background: #ffffff; }"));
        return;
    }
    QString background = css_color(boxRgb);
    if (outlined) {
        // Drawn without a box: on the panel's colour, or on grey where white
        // text would vanish on a white or light panel.
        const QColor panelColor = palette().color(QPalette::Window);
        // White text on a light panel such as #F0F0F0 is drawn on #808080. Any other text colour,
        // or a darker panel, uses the panel's own colour name.
        background = (textRgb == 0xFFFFFF && is_light_face(panelColor)) ? QStringLiteral("#808080") : panelColor.name();
    }
    sample->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; }").arg(css_color(textRgb), background));
}

void CaptionGroup::set_sample_font(const QString& family) {
    QFont sampleFont = sample->font();
    sampleFont.setFamily(family);
    // The weight is set to normal so that the sample shows the family's regular face whatever
    // weight the label's font had.
    sampleFont.setWeight(QFont::Normal);
    sample->setFont(sampleFont);
}

LogoGroup::LogoGroup(QWidget* parent, int y)
    : ControlGroup(parent, QString(), tr("加图标"), QRect(GROUP_X, y, GROUP_WIDTH, GROUP_HEIGHT)) {
    QWidget* p = panel();
    enable = edge_switch(p, tr("加图标"), QRect(9, 0, 60, 17));
    position = labelled_list(p, tr("位置："), QRect(12, 28, 37, 19), QRect(49, 24, 133, 21));
    path = labelled_edit(p, tr("图标："), QRect(194, 28, 36, 19), QRect(232, 24, 547, 20));
    path->setReadOnly(true);
    choose = place_button(p, tr("选择..."), QRect(791, 23, 77, 23));
    help = place_button(p, QStringLiteral("?"), QRect(879, 23, 26, 23));
    help->setAccessibleDescription(tr("图标帮助"));
}

void LogoGroup::apply_enabling() {
    // Unlike the caption group, only the check state counts here.
    const bool on = enable->isChecked();
    set_children_enabled(panel(), enable, on);
    // White while it can be used, the default colours while disabled.
    path->setStyleSheet(on ? QStringLiteral("QLineEdit { background: #ffffff; }") : QString());
}

int music_list_extra_height(int dpi) {
    // For example, at 96 dpi E is 36 - 36 = 0, while at 120 dpi it is 44 - 36 = 8, which makes the
    // group 62 + 16 = 78 high.
    const int created = dpi >= 97 ? 44 : MUSIC_LIST_HEIGHT;
    return created - MUSIC_LIST_HEIGHT;
}

BgsoundGroup::BgsoundGroup(QWidget* parent, int y, int extraHeight)
    // The blank title leaves room on the top edge for the three switches.
    : ControlGroup(parent, QString(67, QLatin1Char(' ')), tr("加背景音乐"),
                   QRect(GROUP_X, y, GROUP_WIDTH, GROUP_HEIGHT + 2 * extraHeight)) {
    QWidget* p = panel();
    enable = edge_switch(p, tr("加背景音乐"), QRect(9, 0, 84, 17));
    fitPause = edge_switch(p, tr("根据背景音乐自动调整图片停顿时间"), QRect(101, 0, 214, 17));
    loopPictures = edge_switch(p, tr("当音频长度 > 视频长度时, 图片循环播放"), QRect(326, 0, 246, 17));
    list = new QListWidget(p);
    // The list grows by E while the group grows by 2E.
    list->setGeometry(12, 23, 736, MUSIC_LIST_HEIGHT + extraHeight);
    list->setAccessibleName(tr("背景音乐"));
    list->setFrameShape(QFrame::StyledPanel);
    list->setFrameShadow(QFrame::Sunken);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Only a vertical scroll bar: a horizontal one would cover the second row.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The buttons move down by half of E to follow the taller list: with E = 8 they sit at y 29.
    const int buttonY = 25 + extraHeight / 2;
    add = place_button(p, tr("添加"), QRect(754, buttonY, 45, 23));
    remove = place_button(p, tr("删除"), QRect(807, buttonY, 45, 23));
    audition = place_button(p, tr("试听"), QRect(860, buttonY, 45, 23));
    // The initial state matches what apply_enabling gives for a checked switch with no row
    // selected.
    enable->setChecked(true);
    remove->setEnabled(false);
    audition->setEnabled(false);
}

void BgsoundGroup::apply_enabling() {
    const bool on = enable->isChecked();
    // The row check is only honoured while the switch is on, so turning the group off also
    // disables "删除" and "试听".
    const bool rowSelected = on && !list->selectedItems().isEmpty();
    // An explicit list is used instead of set_children_enabled, so the switch is left alone and
    // "删除" and "试听" keep their own rule.
    for (QWidget* control : {static_cast<QWidget*>(fitPause), static_cast<QWidget*>(loopPictures),
                             static_cast<QWidget*>(list), static_cast<QWidget*>(add)})
        control->setEnabled(on);
    remove->setEnabled(rowSelected);
    audition->setEnabled(rowSelected);
}

OutputGroup::OutputGroup(QWidget* parent, int y)
    : ControlGroup(parent, tr("视频输出设置"), tr("视频输出设置"),
                   QRect(GROUP_X, y, GROUP_WIDTH, GROUP_HEIGHT)) {
    QWidget* p = panel();
    p->setObjectName(QStringLiteral("output_panel"));
    size = labelled_list(p, tr("视频尺寸："), QRect(12, 28, 62, 19), QRect(74, 24, 146, 21));
    pause = labelled_list(p, tr("图片停顿："), QRect(408, 28, 63, 19), QRect(471, 24, 87, 21));
    // Shows up to 40 pause entries before the list scrolls.
    pause->setMaxVisibleItems(40);
    // Occupies the pause list's place (one pixel shorter) and starts hidden; show_fitted_pause
    // shows exactly one of the two.
    fittedPause = place_edit(p, tr("图片停顿"), QRect(471, 24, 87, 20));
    fittedPause->setReadOnly(true);
    fittedPause->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffff; }"));
    fittedPause->hide();
    motion = place_check_box(p, tr("图片缓慢推移"), QRect(578, 26, 110, 17));
    generate = place_button(p, tr("生成视频"), QRect(823, 23, 82, 23));
    generate->setEnabled(false);
}

void OutputGroup::show_fitted_pause(bool fitted) {
    pause->setVisible(!fitted);
    fittedPause->setVisible(fitted);
}

// isHidden reports the widget's own hidden flag, so the answer is right even before the window is
// shown.
bool OutputGroup::shows_fitted_pause() const { return !fittedPause->isHidden(); }

}  // namespace corvane::ui
