/*
 * Builds the main window as a fixed-size client panel over a status row. The toolbar is filled
 * from the TOOL_ENTRIES table, the groups sit at fixed heights shifted by the scroll bar's height
 * and the music list's extra height, and the status row holds four labels. Closing, menu opening
 * and file drops do nothing themselves but are turned into signals for whoever owns the window.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>

#include <algorithm>
#include <QMimeData>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "engine/status.h"
#include "ui/dropped_files.h"
#include "ui/toolbar_icons.h"
#include "ui/window_groups.h"

namespace corvane::ui {

namespace {

constexpr int TOOL_ICON_SIZE = 32;
constexpr int TOOL_BUTTON_MARGIN = 14;  // room beside the text, and for a drop-down mark

// One toolbar slot; the pointer-to-member names the ToolActions field that receives the created
// action, so a single loop fills tools_.
struct ToolEntry {
    QAction* ToolActions::*action;  // null: a separator
    const char* text;
    ToolIcon icon;
    const char* tip;  // null: no tool tip
    bool enabled;
};

// Walked in order by build_toolbar; rows with a null action become separators and their icon is
// never used. Remove, move left, move right, preview and generate start disabled; all other
// buttons start enabled.
constexpr ToolEntry TOOL_ENTRIES[] = {
    {&ToolActions::project, QT_TRANSLATE_NOOP("MainWindow", "我的项目"), ToolIcon::Project, nullptr, true},
    {nullptr, nullptr, ToolIcon::Program, nullptr, true},
    {&ToolActions::addPictures, QT_TRANSLATE_NOOP("MainWindow", "添加图片"), ToolIcon::AddPicture, nullptr, true},
    {&ToolActions::loadProduct, QT_TRANSLATE_NOOP("MainWindow", "加载宝贝"), ToolIcon::LoadProduct, QT_TRANSLATE_NOOP("MainWindow", "加载淘宝,天猫宝贝图片"), true},
    {&ToolActions::removePictures, QT_TRANSLATE_NOOP("MainWindow", "移除图片"), ToolIcon::RemovePicture, nullptr, false},
    {nullptr, nullptr, ToolIcon::Program, nullptr, true},
    {&ToolActions::importGif, QT_TRANSLATE_NOOP("MainWindow", "导入动画"), ToolIcon::ImportGif, QT_TRANSLATE_NOOP("MainWindow", "导入gif动画"), true},
    {nullptr, nullptr, ToolIcon::Program, nullptr, true},
    {&ToolActions::moveLeft, QT_TRANSLATE_NOOP("MainWindow", "向左移动"), ToolIcon::MoveLeft, QT_TRANSLATE_NOOP("MainWindow", "快捷键: Ctrl + ←"), false},
    {&ToolActions::moveRight, QT_TRANSLATE_NOOP("MainWindow", "向右移动"), ToolIcon::MoveRight, QT_TRANSLATE_NOOP("MainWindow", "快捷键: Ctrl + →"), false},
    {nullptr, nullptr, ToolIcon::Program, nullptr, true},
    {&ToolActions::preview, QT_TRANSLATE_NOOP("MainWindow", "视频预览"), ToolIcon::Preview, nullptr, false},
    {&ToolActions::generate, QT_TRANSLATE_NOOP("MainWindow", "生成视频"), ToolIcon::Generate, nullptr, false},
    {nullptr, nullptr, ToolIcon::Program, nullptr, true},
    {&ToolActions::shortcut, QT_TRANSLATE_NOOP("MainWindow", "快捷方式"), ToolIcon::Shortcut, QT_TRANSLATE_NOOP("MainWindow", "在桌面创建一个快捷方式"), true},
    {&ToolActions::website, QT_TRANSLATE_NOOP("MainWindow", "官方网站"), ToolIcon::Website, nullptr, true},
    {&ToolActions::about, QT_TRANSLATE_NOOP("MainWindow", "关于软件"), ToolIcon::About, nullptr, true},
    {nullptr, nullptr, ToolIcon::Program, nullptr, true},
    {&ToolActions::settings, QT_TRANSLATE_NOOP("MainWindow", "软件设置"), ToolIcon::Settings, nullptr, true},
};

// Toolbar buttons without a tool tip of their own would show their text as
// one; this keeps them silent.
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    // Returning true only for QEvent::ToolTip drops the tip while every other event reaches the
    // button.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// Right edges of the status bar's first three parts; the fourth reaches the window edge.
constexpr int STATUS_PART_RIGHTS[] = {130, 650, 785};
constexpr int STATUS_MIN_HEIGHT = 19;

// Vertical places of the groups, before the scroll bar's height is added.
constexpr int CAPTION_GROUP_Y = 251;
constexpr int LOGO_GROUP_Y = 330;
constexpr int MUSIC_GROUP_Y = 409;
constexpr int OUTPUT_GROUP_Y = 487;
// The strip's height before the scroll bar's height is added, the same value picture_strip_place
// uses.
constexpr int STRIP_BASE_HEIGHT = 173;

}  // namespace

// musicExtra_ is set in the initializer list because the client height below needs it; the client
// grows by twice that extra, so an extra of 10 gives 586 + 20 = 606 pixels.
MainWindow::MainWindow(const ScreenFacts& screen, QWidget* parent)
    : QMainWindow(parent), screen_(screen), musicExtra_(music_list_extra_height(screen.dpi)) {
    setObjectName(QStringLiteral("CodeBlocksWindowsApp"));
    setWindowIcon(tool_icon(ToolIcon::Program));
    setAcceptDrops(true);
    // The client area: the fixed panel of the controls over the status bar.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    client_ = new QWidget(central);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(CLIENT_WIDTH, CLIENT_BASE_HEIGHT + 2 * musicExtra_);
    column->addWidget(client_);
    statusRow_ = new QWidget(central);
    statusRow_->setObjectName(QStringLiteral("status_bar"));
    statusRow_->setAccessibleName(tr("状态栏"));
    column->addWidget(statusRow_);
    setCentralWidget(central);
    // The toolbar and the groups are parented to client_, so they are built only once client_
    // exists.
    build_toolbar();
    build_groups();
    build_status_bar();
    // SetFixedSize keeps the window at exactly its contents' size, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // CustomizeWindowHint makes the listed hints take effect: minimize and close stay, maximize is
    // removed.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
}

void MainWindow::build_toolbar() {
    toolbar_ = new QToolBar(client_);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setAccessibleName(tr("工具栏"));
    toolbar_->setIconSize(QSize(TOOL_ICON_SIZE, TOOL_ICON_SIZE));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    auto* silent = new NoToolTip(toolbar_);
    for (const ToolEntry& entry : TOOL_ENTRIES) {
        if (!entry.action) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* action = toolbar_->addAction(tool_icon(entry.icon), tr(entry.text));
        action->setEnabled(entry.enabled);
        if (entry.tip) action->setToolTip(tr(entry.tip));
        // Stores the action in the field the entry names, e.g. &ToolActions::preview fills
        // tools_.preview.
        tools_.*entry.action = action;
        QWidget* button = toolbar_->widgetForAction(action);
        button->setAccessibleName(action->text());
        // As wide as the text under the icon, so that every button fits the window.
        button->setFixedWidth(std::max(TOOL_ICON_SIZE, button->fontMetrics().horizontalAdvance(action->text())) +
                              TOOL_BUTTON_MARGIN);
        // Only buttons without a tip get the filter; the others keep the tip set above.
        if (!entry.tip) button->installEventFilter(silent);
    }

    projectMenu_ = new QMenu(this);
    projectMenu_->setAccessibleName(tr("我的项目"));
    projectActions_.newProject = projectMenu_->addAction(tr("新建"));
    projectMenu_->addSeparator();
    projectActions_.open = projectMenu_->addAction(tr("打开"));
    projectMenu_->addSeparator();
    projectActions_.save = projectMenu_->addAction(tr("保存"));
    projectActions_.saveAs = projectMenu_->addAction(tr("另存为"));
    // aboutToShow is relayed as a signal each time, so the owner of the commands can set the
    // entries before the menu appears.
    connect(projectMenu_, &QMenu::aboutToShow, this, &MainWindow::project_menu_opening);

    settingsMenu_ = new QMenu(this);
    settingsMenu_->setAccessibleName(tr("软件设置"));
    connect(settingsMenu_, &QMenu::aboutToShow, this, &MainWindow::settings_menu_opening);

    // The whole button opens its menu, below the button.
    for (auto [action, menu] : {std::pair{tools_.project, projectMenu_}, std::pair{tools_.settings, settingsMenu_}}) {
        action->setMenu(menu);
        auto* button = static_cast<QToolButton*>(toolbar_->widgetForAction(action));
        button->setPopupMode(QToolButton::InstantPopup);
        // The open menu took the pointer, so the button never heard it leave:
        // once the menu has gone, the button is flat again unless the pointer is on it.
        connect(menu, &QMenu::aboutToHide, button, [button] {
            // The zero-delay timer waits until the hide has finished and the event loop runs
            // again, so the pointer position is checked with the menu gone.
            QTimer::singleShot(0, button, [button] {
                if (!button->rect().contains(button->mapFromGlobal(QCursor::pos())))
                    button->setAttribute(Qt::WA_UnderMouse, false);
                button->update();
            });
        });
    }
    // Sized after every button exists, so the size hint's height covers the text-under-icon
    // buttons; the width is the client's fixed 924.
    toolbar_->setGeometry(0, 0, CLIENT_WIDTH, toolbar_->sizeHint().height());
}

// Each group's top gets the scroll bar height h added because the strip above is taller by h; the
// output group also moves down by twice the music extra. With h = 17 the caption group sits at 251
// + 17 = 268.
void MainWindow::build_groups() {
    const int h = screen_.scrollBarHeight;
    // An empty widget fills the strip's place; set_picture_strip deletes it when a strip is given.
    strip_ = new QWidget(client_);
    strip_->setGeometry(picture_strip_place());
    caption_ = new CaptionGroup(client_, CAPTION_GROUP_Y + h);
    logo_ = new LogoGroup(client_, LOGO_GROUP_Y + h);
    bgsound_ = new BgsoundGroup(client_, MUSIC_GROUP_Y + h, musicExtra_);
    output_ = new OutputGroup(client_, OUTPUT_GROUP_Y + h + 2 * musicExtra_);
    caption_->apply_enabling();
    logo_->apply_enabling();
}

QRect MainWindow::picture_strip_place() const {
    return QRect(PICTURE_STRIP_POS, QSize(PICTURE_STRIP_WIDTH, STRIP_BASE_HEIGHT + screen_.scrollBarHeight));
}

void MainWindow::set_picture_strip(QWidget* strip) {
    // Whatever strip was there is deleted first, so the given strip must not be the current one.
    delete strip_;
    strip_ = strip;
    strip_->setParent(client_);
    strip_->setGeometry(picture_strip_place());
    // lower() keeps the strip under its siblings on client_; show() is needed because a widget
    // given a new parent becomes hidden.
    strip_->lower();
    strip_->show();
}

void MainWindow::build_status_bar() {
    // The parts sit edge to edge from the window's left edge.
    statusRow_->setMinimumHeight(STATUS_MIN_HEIGHT);
    auto* row = new QHBoxLayout(statusRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A default Album gives the texts the parts start with; .value() requires that an empty album
    // always has a video length text.
    const Album empty;
    const std::string startTexts[] = {picture_count_text(empty), "", audio_length_text(empty.music),
                                      video_length_text(empty).value()};
    // Assistive technology reads a part's text as its name; the role is its description.
    const char* roles[] = {QT_TR_NOOP("图片数量"), QT_TR_NOOP("状态"), QT_TR_NOOP("音频长度"), QT_TR_NOOP("视频长度")};
    int left = 0;
    for (int part = 0; part < STATUS_PART_COUNT; ++part) {
        auto* label = new QLabel(QString::fromStdString(startTexts[part]), statusRow_);
        label->setObjectName(QStringLiteral("status_part_%1").arg(part));
        label->setAccessibleDescription(tr(roles[part]));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumHeight(STATUS_MIN_HEIGHT);
        // The first three parts take the gaps between their right edges: 130, 650 − 130 = 520 and
        // 785 − 650 = 135 pixels; the fourth gets stretch 1 and fills the rest.
        if (part < 3) {
            label->setFixedWidth(STATUS_PART_RIGHTS[part] - left);
            left = STATUS_PART_RIGHTS[part];
        }
        row->addWidget(label, part < 3 ? 0 : 1);
        statusParts_[part] = label;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is refused here; the window only closes when a listener of close_requested acts on
    // it.
    event->ignore();
    emit close_requested();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Drags that may_hold_files rejects are left unaccepted, so no drop follows for them.
    if (may_hold_files(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = dropped_local_files(event->mimeData());
    // The drop is accepted even when no local path came out of it; files_dropped is emitted only
    // for a non-empty list.
    event->acceptProposedAction();
    if (!paths.isEmpty()) emit files_dropped(paths);
}

// statusPart indexes the labels by the enum's order, the same left-to-right order build_status_bar
// made them in.
void MainWindow::set_status(StatusPart part, const QString& text) { statusPart(part)->setText(text); }

}  // namespace corvane::ui
