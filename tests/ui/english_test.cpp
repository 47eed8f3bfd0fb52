// Under English, no widget of the main window or of a dialog shows a Chinese
// text of the program's own: every one comes from a catalogue.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "ui/caption_margin_dialog.h"
#include "ui/custom_size_dialog.h"
#include "ui/desktop_language.h"
#include "engine/animation_choice.h"
#include "engine/online_import.h"
#include "ui/info_window.h"
#include "ui/product_import_dialog.h"
#include "ui/loop_play_dialog.h"
#include "ui/picture_strip.h"
#include "ui/startup.h"
#include "ui/preview_window.h"
#include "ui/progress_window.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"
#include "ui_test_support.h"

namespace corvane::ui {
namespace {

bool has_chinese(const QString& text) {
    for (QChar c : text)
        if (c.script() == QChar::Script_Han) return true;
    return false;
}

// The texts a person reads or hears of `widget`, each with where it stands.
QStringList texts_of(QWidget* widget) {
    QStringList texts = {widget->windowTitle(), widget->toolTip(), widget->accessibleName(),
                         widget->accessibleDescription()};
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->placeholderText();
    if (auto* list = qobject_cast<QComboBox*>(widget))
        for (int row = 0; row < list->count(); ++row) texts << list->itemText(row);
    if (auto* list = qobject_cast<QListWidget*>(widget))
        for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    for (QAction* action : widget->actions()) texts << action->text() << action->toolTip();
    return texts;
}

// Every Chinese text under `root` (itself included), but those of `exempt`:
// user content such as the caption fonts' own names, and the language menu,
// which names each language in that language.
QStringList chinese_texts(QWidget* root, const QList<QWidget*>& exempt = {}) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    QStringList found;
    for (QWidget* widget : widgets) {
        if (exempt.contains(widget)) continue;
        for (const QString& text : texts_of(widget))
            if (has_chinese(text) && text != QString::fromUtf8(LANGUAGE_MENU_TITLE))
                found << QStringLiteral("%1 %2: %3").arg(widget->metaObject()->className(), widget->objectName(), text);
    }
    return found;
}

// The room a control gives its text, and the texts it may show there: a
// drop-down list any of its entries, a label or a button its one text.
struct TextRoom {
    int width = -1;  // -1: not a control whose text can be cut
    QStringList texts;
};

TextRoom text_room(QWidget* widget) {
    QStyle* style = widget->style();
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        TextRoom room{style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width(), {}};
        for (int row = 0; row < list->count(); ++row) room.texts << list->itemText(row);
        return room;
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap() && label->textFormat() != Qt::RichText)
        return {label->contentsRect().width() - 2 * std::max(label->indent(), 0), label->text().split(QLatin1Char('\n'))};
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return {style->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width(), {box->text()}};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return {style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - icon, {button->text()}};
    }
    return {};
}

// Every text under `root` that is wider than the room its control gives it.
QStringList cut_texts(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    QStringList cut;
    for (QWidget* widget : widgets) {
        const TextRoom room = text_room(widget);
        const QFontMetrics metrics(widget->font());
        for (QString text : room.texts) {
            text.remove(QLatin1Char('&'));
            if (metrics.horizontalAdvance(text) > room.width)
                cut << QStringLiteral("%1 \"%2\": %3 px in %4").arg(widget->metaObject()->className(), text)
                           .arg(metrics.horizontalAdvance(text)).arg(room.width);
        }
    }
    return cut;
}

class EnglishDesktop : public test::DesktopTest {
protected:
    void SetUp() override {
        install_language(Language::English);
        QApplication::setFont(interface_font(Language::English));
        DesktopTest::SetUp();
    }
    void TearDown() override {
        app.reset();
        install_language(Language::Chinese);
        QApplication::setFont(previousFont);
    }

    const QFont previousFont = QApplication::font();
};

TEST_F(EnglishDesktop, TheMainWindowShowsNoChineseTextOfItsOwn) {
    app->commands().rebuild_settings_menu();
    QList<QWidget*> exempt = {window().captionGroup()->font};
    for (QAction* action : window().settingsMenu()->actions())
        if (action->menu() && action->text() == QString::fromUtf8(LANGUAGE_MENU_TITLE)) exempt << action->menu();
    EXPECT_EQ(chinese_texts(&window(), exempt), QStringList());
    EXPECT_EQ(window().tools().addPictures->text(), QStringLiteral("Add"));
    EXPECT_EQ(window().outputGroup()->pause->itemText(21), QStringLiteral("2.0 s"));
}

// Every dialog and window the main window opens, made over it.
struct Dialogs {
    explicit Dialogs(QWidget* owner)
        : margins(owner), size(owner), loop(owner), progress(owner), preview(owner), information(owner), product(owner) {
        product.prepare(DIALOG_MODE_ALL_TYPES);
    }
    QList<QWidget*> all() { return {&margins, &size, &loop, &progress, &preview, &information, &product}; }

    CaptionMarginDialog margins;
    CustomSizeDialog size;
    LoopPlayDialog loop;
    ProgressWindow progress;
    PreviewWindow preview;
    InfoWindow information;
    ProductImportDialog product;
};

TEST_F(EnglishDesktop, TheDialogsShowNoChineseText) {
    Dialogs dialogs(&window());
    for (QWidget* dialog : dialogs.all())
        EXPECT_EQ(chinese_texts(dialog), QStringList()) << dialog->metaObject()->className();
}

// The layout is fixed: every English text must fit the control made for the
// Chinese one.
TEST_F(EnglishDesktop, EveryTextFitsItsControl) {
    app->commands().rebuild_settings_menu();
    Dialogs dialogs(&window());
    QList<QWidget*> windows = dialogs.all();
    windows.prepend(&window());
    for (QWidget* shown : windows) {
        shown->ensurePolished();
        EXPECT_EQ(cut_texts(shown), QStringList()) << shown->metaObject()->className();
    }
}

// The strip shows each picture's animation under it, as wide as the picture:
// no English name may be cut there.
TEST(EnglishTexts, EveryAnimationNameFitsUnderAPicture) {
    install_language(Language::English);
    const QFontMetrics metrics(interface_font(Language::English));
    QStringList cut;
    for (const ChooserRow& row : corvane::animation_chooser_rows()) {
        const QString name = QString::fromStdString(translated(row.text));
        if (row.code && metrics.horizontalAdvance(name) > THUMBNAIL_SIDE)
            cut << QStringLiteral("%1 (%2 px)").arg(name).arg(metrics.horizontalAdvance(name));
    }
    install_language(Language::Chinese);
    EXPECT_EQ(cut, QStringList());
}

}  // namespace
}  // namespace corvane::ui
