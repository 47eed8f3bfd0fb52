// Under English, no widget of the main window or of a dialog shows a Chinese
// text of the program's own: every one comes from a catalogue.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QMenu>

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

class EnglishDesktop : public test::DesktopTest {
protected:
    void SetUp() override {
        install_language(Language::English);
        DesktopTest::SetUp();
    }
    void TearDown() override {
        app.reset();
        install_language(Language::Chinese);
    }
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

TEST_F(EnglishDesktop, TheDialogsShowNoChineseText) {
    CaptionMarginDialog margins(&window());
    CustomSizeDialog size(&window());
    LoopPlayDialog loop(&window());
    ProgressWindow progress(&window());
    PreviewWindow preview(&window());
    InfoWindow information(&window());
    ProductImportDialog product(&window());
    product.prepare(DIALOG_MODE_ALL_TYPES);
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{&margins, &size, &loop, &progress, &preview, &information, &product})
        EXPECT_EQ(chinese_texts(dialog), QStringList()) << dialog->metaObject()->className();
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
