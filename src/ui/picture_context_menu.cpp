/*
 * Builds the picture strip's right-click menu from one table of entries. Each entry holds its
 * text, what it needs before it is enabled, whether a separator comes before it, and the command
 * it runs on the list or the window commands. The constructor turns the table into actions in
 * table order, so action i always matches ENTRIES[i]. enable_for relies on that to switch each
 * action on or off from the facts of a right click.
 */
#include "ui/picture_context_menu.h"

#include "ui/picture_list_commands.h"
#include "ui/window_commands.h"

namespace corvane::ui {

namespace {

// What an entry needs before a right click enables it.
enum class Needs { nothing, pictures, twoPictures, captions, oneSelected, selection };

using Command = void (*)(PictureListCommands& list, WindowCommands& window);

struct MenuEntry {
    const char* text;  // a key after the tab is shown at the right edge
    Needs needs;
    bool separatorBefore;
    Command run;
};

// One plain function per arrangement, so each caption arrangement fits the Command pointer type.
template <CaptionArrangement arrangement>
void arrange(PictureListCommands& list, WindowCommands&) {
    list.arrange_captions(arrangement);
}

const MenuEntry ENTRIES[] = {
    {QT_TRANSLATE_NOOP("PictureContextMenu", "添加图片"), Needs::nothing, false, [](PictureListCommands& l, WindowCommands&) { l.add_pictures_from_dialog(); }},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "移除选中"), Needs::selection, true, [](PictureListCommands& l, WindowCommands&) { l.remove_selected_pictures(); }},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "移除全部\tCtrl+D"), Needs::pictures, false, [](PictureListCommands& l, WindowCommands&) { l.remove_all_pictures(); }},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "随机排列图片"), Needs::twoPictures, true, [](PictureListCommands& l, WindowCommands&) { l.shuffle_pictures(); }},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "更换一组动画"), Needs::pictures, true, [](PictureListCommands& l, WindowCommands&) { l.randomise_animations(); }},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "全部设置为该动画"), Needs::oneSelected, false,
     [](PictureListCommands& l, WindowCommands&) { l.apply_animation_to_all(); }},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "自动贴边对角排列文字"), Needs::captions, true, arrange<CaptionArrangement::edge_diagonal>},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "自动贴边交叉排列文字"), Needs::captions, false, arrange<CaptionArrangement::edge_round>},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "自动不贴边对角排列文字"), Needs::captions, true, arrange<CaptionArrangement::inset_diagonal>},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "自动不贴边交叉排列文字"), Needs::captions, false, arrange<CaptionArrangement::inset_round>},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "自动中间下方排列文字"), Needs::captions, true, arrange<CaptionArrangement::middle_bottom>},
    {QT_TRANSLATE_NOOP("PictureContextMenu", "预览该图片动画\tF5"), Needs::selection, true, [](PictureListCommands&, WindowCommands& w) { w.open_animation_page(); }},
};

// Any entry that needs something is disabled while the strip holds no pictures. Example: 3
// pictures, 2 selected and captions off enables removing the selection and shuffling. It disables
// "全部设置为该动画", which needs exactly one selected, and all the caption arrangements.
bool enabled(Needs needs, const PictureMenuFacts& facts) {
    if (needs == Needs::nothing) return true;
    if (facts.pictures == 0) return false;
    switch (needs) {
        case Needs::nothing:
        case Needs::pictures: return true;
        case Needs::twoPictures: return facts.pictures >= 2;
        case Needs::captions: return facts.captionsOn;
        case Needs::oneSelected: return facts.selected == 1;
        case Needs::selection: return facts.selected >= 1;
    }
    return false;
}

}  // namespace

PictureContextMenu::PictureContextMenu(PictureListCommands& list, WindowCommands& commands, QWidget* parent)
    : QMenu(parent) {
    for (const MenuEntry& entry : ENTRIES) {
        // Separators are not kept in entries_, so its indexes stay aligned with ENTRIES.
        if (entry.separatorBefore) addSeparator();
        QAction* action = addAction(tr(entry.text));
        // The lambda keeps references to both command objects, so they must outlive the menu.
        connect(action, &QAction::triggered, this, [&list, &commands, run = entry.run] { run(list, commands); });
        entries_.push_back(action);
    }
}

void PictureContextMenu::enable_for(const PictureMenuFacts& facts) {
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i]->setEnabled(enabled(ENTRIES[i].needs, facts));
}

// Actions hold translated text, so `text` must be translated too. Only the part before a tab
// counts, so "移除全部" finds "移除全部\tCtrl+D".
QAction* PictureContextMenu::entry(const QString& text) const {
    for (QAction* action : entries_)
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text) return action;
    return nullptr;
}

}  // namespace corvane::ui
