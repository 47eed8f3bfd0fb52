/*
 * Connects the main window's caption, logo, music and output controls and its tool actions to
 * handlers that write straight into state_.album.settings or into each picture's caption, then
 * refresh the status texts and enabled commands. fill_lists fills the lists and then calls
 * show_album_settings, which puts the album's values into the controls through quietly so that no
 * handler runs. The picture strip is reached only through the callbacks in `strip`, and the
 * dialogs through askCustomSize and askLogoFile. The settings menu is rebuilt each time it opens,
 * and failed preference writes go out through problem_found.
 */
#include "ui/window_commands.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "support/version.h"
#include "ui/desktop_language.h"
#include "ui/desktop_shortcut.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"
#include "ui/window_groups.h"

namespace corvane::ui {

namespace {

// Converts UTF-8 bytes bounded by the view's size, so the view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Translates the table's entries in order, so list index i matches table entry i.
template <std::size_t N>
QStringList labels_of(const std::array<std::string_view, N>& table) {
    QStringList labels;
    for (std::string_view label : table) labels << qs(translated(label));
    return labels;
}

// Reads the value as 0x00BBGGRR and returns 0xRRGGBB: 0x00FF8000 gives (0x00 << 16) | 0x8000 |
// 0xFF = 0x0080FF. The top byte is dropped.
unsigned rgb_of(int windowsColor) {
    const auto c = static_cast<unsigned>(windowsColor);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A checkable entry of a menu of choices.
template <typename Apply>
void add_choice(QMenu* menu, const QString& text, bool checked, QObject* receiver, Apply apply) {
    QAction* action = menu->addAction(text, receiver, apply);
    action->setCheckable(true);
    action->setChecked(checked);
}

// Sets a control's state without running its handler.
template <typename Control, typename Apply>
void quietly(Control* control, Apply apply) {
    // blockSignals returns the earlier blocking state, which is restored rather than cleared, so a
    // control that was already blocked stays blocked.
    const bool blocked = control->blockSignals(true);
    apply(control);
    control->blockSignals(blocked);
}

}  // namespace

// trayAvailable starts as TrayIcon::available and may be replaced. The caption size, logo position
// and motion controls write their setting directly and refresh nothing.
WindowCommands::WindowCommands(MainWindow& window, DesktopState& state)
    : QObject(&window), trayAvailable(&TrayIcon::available), window_(window), state_(state) {
    CaptionGroup* caption = window.captionGroup();
    LogoGroup* logo = window.logoGroup();
    BgsoundGroup* music = window.bgsoundGroup();
    OutputGroup* output = window.outputGroup();
    connect(caption->enable, &QCheckBox::toggled, this, &WindowCommands::caption_switch_toggled);
    connect(caption->position, &QComboBox::currentIndexChanged, this, &WindowCommands::caption_position_chosen);
    connect(caption->font, &QComboBox::currentIndexChanged, this, &WindowCommands::caption_font_chosen);
    connect(caption->color, &QComboBox::currentIndexChanged, this, &WindowCommands::caption_color_chosen);
    connect(caption->text, &QLineEdit::textChanged, this, &WindowCommands::caption_text_edited);
    connect(caption->help, &QPushButton::clicked, this,
            [this] { show_notice(&window_, tr(CAPTION_HELP)); });
    // The list index itself is stored as captionFontSize, so the list must follow
    // CAPTION_FONT_SIZES in the order fill_lists builds it.
    connect(caption->size, &QComboBox::currentIndexChanged, this,
            [this](int index) { state_.album.settings.captionFontSize = index; });
    connect(logo->enable, &QCheckBox::toggled, this, &WindowCommands::logo_switch_toggled);
    connect(logo->choose, &QPushButton::clicked, this, &WindowCommands::choose_logo);
    connect(logo->help, &QPushButton::clicked, this, [this] {
        show_message(&window_, {tr("关于图标"), tr(LOGO_HELP), QMessageBox::Information,
                                QMessageBox::Ok});
    });
    connect(logo->position, &QComboBox::currentIndexChanged, this,
            [this](int index) { state_.album.settings.logoPosition = index; });
    connect(music->enable, &QCheckBox::toggled, this, &WindowCommands::music_switch_toggled);
    connect(music->fitPause, &QCheckBox::toggled, this, &WindowCommands::fit_pause_toggled);
    connect(music->loopPictures, &QCheckBox::toggled, this, &WindowCommands::loop_pictures_toggled);
    // The music list's selection only changes the group's enabling and writes nothing to the
    // album.
    connect(music->list, &QListWidget::itemSelectionChanged, music, &BgsoundGroup::apply_enabling);
    connect(output->size, &QComboBox::currentIndexChanged, this, &WindowCommands::video_size_chosen);
    connect(output->pause, &QComboBox::currentIndexChanged, this, &WindowCommands::pause_chosen);
    connect(output->motion, &QCheckBox::toggled, this, [this](bool on) { state_.album.settings.imageMotion = on; });

    const ToolActions& tools = window.tools();
    connect(tools.about, &QAction::triggered, this, &WindowCommands::show_about);
    connect(tools.website, &QAction::triggered, this, &WindowCommands::open_website);
    connect(tools.shortcut, &QAction::triggered, this, &WindowCommands::create_desktop_shortcut);
    // The settings menu is rebuilt from scratch just before each opening.
    connect(&window, &MainWindow::settings_menu_opening, this, &WindowCommands::rebuild_settings_menu);
}

void WindowCommands::fill_lists() {
    CaptionGroup* caption = window_.captionGroup();
    // Position starts at NEW_CAPTION_POSITION and the font and video size lists at 0.
    // show_album_settings then selects the album's entries.
    fill_drop_down_list(caption->position, labels_of(CAPTION_POSITION_LABELS), NEW_CAPTION_POSITION);
    QStringList fonts;
    for (const FontEntry& entry : state_.fonts.entries) fonts << qs(entry.displayName);
    fill_drop_down_list(caption->font, fonts, 0);
    // The sample shows the first font until show_album_settings picks the album's font.
    if (!fonts.isEmpty()) caption->set_sample_font(fonts.front());
    QStringList sizes;
    for (int size : CAPTION_FONT_SIZES) sizes << QString::number(size);
    fill_drop_down_list(caption->size, sizes, state_.album.settings.captionFontSize);
    QStringList schemes;
    for (const CaptionColorScheme& scheme : CAPTION_COLOR_SCHEMES) schemes << qs(translated(scheme.label));
    fill_drop_down_list(caption->color, schemes, state_.album.settings.captionColorScheme);
    // The caption box holds what the project file can store, whole characters only.
    caption->text->setMaxLength(CAPTION_TEXT_WIDTH);

    fill_drop_down_list(window_.logoGroup()->position, labels_of(LOGO_POSITION_LABELS),
                        state_.album.settings.logoPosition);

    QStringList videoSizes;
    for (const VideoSizeList::Entry& entry : state_.videoSizes.entries()) videoSizes << qs(translated(entry.label));
    fill_drop_down_list(window_.outputGroup()->size, videoSizes, 0);
    QStringList pauses;
    for (const PauseTime& pause : PAUSE_TIMES) pauses << qs(seconds_label(pause_label_number(pause)));
    fill_drop_down_list(window_.outputGroup()->pause, pauses, state_.album.settings.pauseIndex);
    show_album_settings();
}

void WindowCommands::show_album_settings() {
    const ProjectSettings& settings = state_.album.settings;
    CaptionGroup* caption = window_.captionGroup();
    quietly(caption->enable, [&](QCheckBox* box) { box->setChecked(settings.captionsOn); });
    // With no fonts the list shows no entry (index -1), and the sample-font step below is skipped.
    quietly(caption->font, [&](QComboBox* list) { list->setCurrentIndex(state_.fonts.empty() ? -1 : settings.captionFont); });
    quietly(caption->size, [&](QComboBox* list) { list->setCurrentIndex(settings.captionFontSize); });
    quietly(caption->color, [&](QComboBox* list) { list->setCurrentIndex(settings.captionColorScheme); });
    if (caption->font->currentIndex() >= 0) caption->set_sample_font(caption->font->currentText());
    // No picture is selected yet: the caption controls show a new picture's values.
    quietly(caption->position, [](QComboBox* list) { list->setCurrentIndex(NEW_CAPTION_POSITION); });
    quietly(caption->text, [](QLineEdit* box) { box->clear(); });
    caption->apply_enabling();
    repaint_caption_sample();

    LogoGroup* logo = window_.logoGroup();
    quietly(logo->enable, [&](QCheckBox* box) { box->setChecked(settings.logoOn); });
    quietly(logo->position, [&](QComboBox* list) { list->setCurrentIndex(settings.logoPosition); });
    logo->path->setText(qs(settings.logoPath));
    logo->apply_enabling();

    BgsoundGroup* music = window_.bgsoundGroup();
    quietly(music->enable, [&](QCheckBox* box) { box->setChecked(settings.musicOn); });
    quietly(music->fitPause, [&](QCheckBox* box) { box->setChecked(settings.fitPauseToMusic); });
    quietly(music->loopPictures, [&](QCheckBox* box) { box->setChecked(settings.loopPicturesToMusic); });
    music->apply_enabling();

    OutputGroup* output = window_.outputGroup();
    // A size read from a project may have joined the run's list.
    if (output->size->count() != state_.videoSizes.count()) {
        QStringList videoSizes;
        for (const VideoSizeList::Entry& entry : state_.videoSizes.entries()) videoSizes << qs(translated(entry.label));
        fill_drop_down_list(output->size, videoSizes, settings.videoSizeIndex);
    }
    quietly(output->size, [&](QComboBox* list) { list->setCurrentIndex(settings.videoSizeIndex); });
    // Remembered so that a cancelled custom-size dialog can return the list to this entry.
    shownSizeIndex_ = settings.videoSizeIndex;
    quietly(output->pause, [&](QComboBox* list) { list->setCurrentIndex(settings.pauseIndex); });
    quietly(output->motion, [&](QCheckBox* box) { box->setChecked(settings.imageMotion); });
    // Any fitted-pause text left from the previous album is hidden first. fit_pause_if_asked shows
    // it again only when a fit is due.
    output->show_fitted_pause(false);
    fit_pause_if_asked();
    refresh_picture_count();
    refresh_audio_length();
    refresh_video_length();
}

// ------------------------------------------------------------------ refreshes

void WindowCommands::refresh_selection() {
    // Updates the commands and the status from the strip's selection. Only for exactly one picture
    // are that picture's caption position and text loaded into the controls.
    const std::vector<int> selected = strip.selectedPictures();
    // Removing needs a selection; moving needs exactly one picture.
    const ToolActions& tools = window_.tools();
    tools.removePictures->setEnabled(!selected.empty());
    tools.moveLeft->setEnabled(selected.size() == 1);
    tools.moveRight->setEnabled(selected.size() == 1);
    CaptionGroup* caption = window_.captionGroup();
    caption->set_single_picture_selected(selected.size() == 1);
    Result<SelectionStatus> status = selection_status(state_.album, selected);
    // A failed status lookup clears the message part rather than leaving an old message.
    window_.set_status(StatusPart::Message, status ? qs(status->text) : QString());
    if (selected.size() != 1) return;
    // The first single selection ends the start-up silence, so from then on typing in the box
    // writes to the current picture.
    captionEditSilent = false;
    const ImageItem& item = state_.album.pictures[static_cast<std::size_t>(selected.front())];
    quietly(caption->position, [&](QComboBox* list) { list->setCurrentIndex(item.caption.position); });
    // Written with the box's own signal blocked, so the text is not copied back.
    quietly(caption->text, [&](QLineEdit* box) { box->setText(qs(item.caption.text)); });
}

void WindowCommands::refresh_picture_count() {
    const int count = static_cast<int>(state_.album.pictures.size());
    const ToolActions& tools = window_.tools();
    // Generate and preview need at least one picture. With none, all three generate commands are
    // disabled.
    tools.generate->setEnabled(count > 0);
    tools.preview->setEnabled(count > 0);
    window_.outputGroup()->generate->setEnabled(count > 0);
    window_.set_status(StatusPart::PictureCount, qs(picture_count_text(state_.album)));
}

void WindowCommands::refresh_video_length() {
    Result<std::string> text = video_length_text(state_.album);
    // When the length cannot be worked out, a zero length is shown.
    window_.set_status(StatusPart::VideoLength, text ? qs(*text) : tr("视频长度: 00:00:00"));
}

void WindowCommands::refresh_audio_length() { window_.set_status(StatusPart::MusicLength, qs(audio_length_text(state_.album.music))); }

// Has three outcomes. An error shows a warning, and no fit due changes nothing. A fit shows its
// pause text and refreshes the selection status and video length, which both depend on the pause.
void WindowCommands::fit_pause_if_asked() {
    Result<std::optional<PauseFit>> fit = fit_pause_if_due(state_.album);
    if (!fit) {
        // The album keeps the pause it had.
        show_warning(&window_, qs(fit.message()));
        return;
    }
    if (!fit->has_value()) return;
    OutputGroup* output = window_.outputGroup();
    output->fittedPause->setText(qs((*fit)->pauseText));
    output->show_fitted_pause(true);
    refresh_selection();
    refresh_video_length();
}

// ------------------------------------------------------------------ caption

void WindowCommands::caption_switch_toggled() {
    CaptionGroup* caption = window_.captionGroup();
    // Turning captions on without fonts is refused. The box is unchecked quietly, so this handler
    // does not run again, and the album is left unchanged. The font page opens only on Yes.
    if (caption->enable->isChecked() && state_.fonts.empty()) {
        if (ask_yes_no(&window_, tr("注意"), tr(NO_CAPTION_FONT_QUESTION)) == Answer::Yes)
            open_service_page(ServicePage::Font);
        quietly(caption->enable, [](QCheckBox* box) { box->setChecked(false); });
        return;
    }
    const bool on = caption->enable->isChecked();
    state_.album.settings.captionsOn = on;
    // The switch is global: every picture's enabled flag is overwritten with it.
    for (ImageItem& item : state_.album.pictures) item.caption.enabled = on;
    caption->apply_enabling();
    strip.refreshBadges();
    repaint_caption_sample();
    refresh_selection();
}

void WindowCommands::caption_position_chosen(int index) {
    std::optional<int> current = strip.currentPicture();
    // Needs a current picture. Index -1 from a cleared list is ignored.
    if (!current || index < 0) return;
    state_.album.pictures[static_cast<std::size_t>(*current)].caption.position = index;
    strip.refreshBadges();
}

void WindowCommands::caption_font_chosen(int index) {
    if (index < 0) return;
    state_.album.settings.captionFont = index;
    // The display name is cut to FONT_NAME_WIDTH for the project field, and that same name goes
    // into every picture's caption.
    const std::string name = fit_to_project_field(window_.captionGroup()->font->currentText().toStdString(), FONT_NAME_WIDTH);
    for (ImageItem& item : state_.album.pictures) item.caption.fontName = name;
    window_.captionGroup()->set_sample_font(window_.captionGroup()->font->currentText());
}

void WindowCommands::caption_color_chosen(int index) {
    if (index < 0) return;
    state_.album.settings.captionColorScheme = index;
    // The setting keeps only the scheme index, while each picture gets the scheme's box and text
    // colours copied in.
    const CaptionColorScheme& scheme = caption_color_scheme(index);
    for (ImageItem& item : state_.album.pictures) {
        item.caption.backgroundColor = scheme.boxColor;
        item.caption.textColor = scheme.textColor;
    }
    repaint_caption_sample();
}

void WindowCommands::repaint_caption_sample() {
    const CaptionColorScheme& scheme = caption_color_scheme(state_.album.settings.captionColorScheme);
    // The scheme's colours are converted by rgb_of before they reach the sample.
    window_.captionGroup()->show_sample(rgb_of(scheme.textColor), rgb_of(scheme.boxColor), is_outlined(scheme));
}

void WindowCommands::caption_text_edited(const QString& text) {
    CaptionGroup* caption = window_.captionGroup();
    // Keep the box to what the project file stores: whole characters that fit its width.
    const std::string fitting = fit_to_project_field(text.toStdString(), CAPTION_TEXT_WIDTH);
    // Compares UTF-8 byte counts, so any cut triggers a quiet rewrite. The cursor is then clamped:
    // a cursor at 40 in text cut to 32 characters lands at 32.
    if (fitting.size() != text.toUtf8().size()) {
        const int cursor = caption->text->cursorPosition();
        quietly(caption->text, [&](QLineEdit* box) { box->setText(qs(fitting)); });
        caption->text->setCursorPosition(std::min<qsizetype>(cursor, caption->text->text().size()));
    }
    // Stores only when captions are enabled and on, the box has focus and the start-up silence is
    // over. The picture gets the trimmed text while the box keeps its spaces.
    if (!caption->enable->isEnabled() || !caption->enable->isChecked() || !caption->text->hasFocus() ||
        captionEditSilent)
        return;
    std::optional<int> current = strip.currentPicture();
    if (!current) return;
    state_.album.pictures[static_cast<std::size_t>(*current)].caption.text =
        caption->text->text().trimmed().toStdString();
    strip.refreshBadges();
}

// ------------------------------------------------------------------ logo

void WindowCommands::logo_switch_toggled() {
    state_.album.settings.logoOn = window_.logoGroup()->enable->isChecked();
    window_.logoGroup()->apply_enabling();
}

void WindowCommands::choose_logo() {
    // Without a file dialog set, the button does nothing. A cancelled dialog keeps the current
    // logo.
    if (!askLogoFile) return;
    std::optional<std::string> path = askLogoFile();
    if (!path) return;
    LogoGroup* logo = window_.logoGroup();
    Result<std::string> accepted = accept_logo_file(*path);
    // A rejected file clears both the shown and the stored path and returns focus to the button,
    // so no earlier logo stays chosen.
    if (!accepted) {
        show_message(&window_, {QString::fromUtf8(logo_message_caption(accepted.error().kind)), qs(accepted.message()),
                                QMessageBox::Warning, QMessageBox::Ok});
        logo->path->clear();
        state_.album.settings.logoPath.clear();
        logo->choose->setFocus();
        return;
    }
    logo->path->setText(qs(*accepted));
    state_.album.settings.logoPath = *accepted;
}

// ------------------------------------------------------------------ music

void WindowCommands::reapply_pause_list() {
    // Hiding the fitted text first makes pause_chosen apply the list's entry instead of the fitted
    // seconds.
    window_.outputGroup()->show_fitted_pause(false);
    pause_chosen(window_.outputGroup()->pause->currentIndex());
}

void WindowCommands::music_switch_toggled() {
    BgsoundGroup* music = window_.bgsoundGroup();
    state_.album.settings.musicOn = music->enable->isChecked();
    music->apply_enabling();
    // When a fit is due, the fit replaces the pause. Otherwise the listed pause is applied again,
    // which also drops a fitted pause left from before.
    if (pause_fit_due(state_.album)) {
        fit_pause_if_asked();
        return;
    }
    reapply_pause_list();
}

void WindowCommands::fit_pause_toggled() {
    BgsoundGroup* music = window_.bgsoundGroup();
    state_.album.settings.fitPauseToMusic = music->fitPause->isChecked();
    // Unchecking returns to the listed pause.
    if (!music->fitPause->isChecked()) {
        reapply_pause_list();
        return;
    }
    // The two options exclude each other.
    if (music->loopPictures->isChecked()) {
        // Unchecked quietly, so loop_pictures_toggled does not run and undo the fit. The setting
        // is therefore cleared here.
        quietly(music->loopPictures, [](QCheckBox* box) { box->setChecked(false); });
        state_.album.settings.loopPicturesToMusic = false;
    }
    fit_pause_if_asked();
    refresh_video_length();
}

void WindowCommands::loop_pictures_toggled() {
    BgsoundGroup* music = window_.bgsoundGroup();
    state_.album.settings.loopPicturesToMusic = music->loopPictures->isChecked();
    // Mirrors fit_pause_toggled: checking loop clears fit quietly and goes back to the listed
    // pause, whose refresh covers the video length.
    if (music->loopPictures->isChecked() && music->fitPause->isChecked()) {
        quietly(music->fitPause, [](QCheckBox* box) { box->setChecked(false); });
        state_.album.settings.fitPauseToMusic = false;
        reapply_pause_list();
        return;
    }
    refresh_video_length();
}

// ------------------------------------------------------------------ output

void WindowCommands::video_size_chosen(int index) {
    QComboBox* list = window_.outputGroup()->size;
    ProjectSettings& settings = state_.album.settings;
    // The custom entry opens the dialog, and cancelling quietly returns the list to the entry
    // shown before. Otherwise add_custom gives the size's index. The list gains an item only if
    // the count grew, so an already-listed size is just selected.
    if (index == state_.videoSizes.custom_index()) {
        std::optional<VideoSize> custom = askCustomSize();
        if (!custom) {
            quietly(list, [&](QComboBox* l) { l->setCurrentIndex(shownSizeIndex_); });
            return;
        }
        const int before = state_.videoSizes.count();
        index = state_.videoSizes.add_custom(*custom);
        if (state_.videoSizes.count() != before)
            quietly(list, [&](QComboBox* l) { l->insertItem(index, qs(translated(state_.videoSizes.entries()[index].label))); });
        quietly(list, [&](QComboBox* l) { l->setCurrentIndex(index); });
    }
    // Index 0, and any index without a size, map to UNCHOSEN_VIDEO_SIZE. A negative index is
    // stored as 0.
    const VideoSize size = index > 0 ? state_.videoSizes.size_at(index).value_or(UNCHOSEN_VIDEO_SIZE)
                                     : UNCHOSEN_VIDEO_SIZE;
    settings.videoSizeIndex = std::max(index, 0);
    settings.videoWidth = size.width;
    settings.videoHeight = size.height;
    shownSizeIndex_ = settings.videoSizeIndex;
    // The selection status, the length and the pause fit all depend on the video size, so each is
    // redone.
    refresh_selection();
    refresh_video_length();
    fit_pause_if_asked();
}

void WindowCommands::pause_chosen(int index) {
    OutputGroup* output = window_.outputGroup();
    ProjectSettings& settings = state_.album.settings;
    // While a fitted pause is shown, its text's seconds win over the list. Otherwise only an index
    // inside PAUSE_TIMES is applied, so -1 changes nothing, but the refreshes still run.
    if (output->shows_fitted_pause()) {
        set_pause_seconds(settings, pause_seconds_of_text(output->fittedPause->text().toStdString()));
    } else if (index >= 0 && index < static_cast<int>(PAUSE_TIMES.size())) {
        set_pause_index(settings, index);
    }
    refresh_selection();
    refresh_video_length();
}

// ------------------------------------------------------------------ menus and boxes

void WindowCommands::write_preference(const char* name, std::uint32_t value) {
    // A failed write leaves the in-memory setting as chosen and only reports the failure.
    report_preference_write(store_preference(state_, name, value));
}

void WindowCommands::report_preference_write(const Status& written) {
    // The report is the translated head, ":", a CRLF and the error text.
    if (!written) emit problem_found(tr(PREFERENCES_NOT_SAVED) + ":\r\n" + qs(written.message()));
}

// Rebuilding on every opening keeps the checks in step with the settings. Each choice writes its
// setting and its preference at once.
void WindowCommands::rebuild_settings_menu() {
    QMenu* menu = window_.settingsMenu();
    menu->clear();
    ProjectSettings& settings = state_.album.settings;
    auto choice = [this](QMenu* submenu, const QString& text, bool checked, auto apply) {
        add_choice(submenu, text, checked, this, apply);
    };
    QMenu* fill = menu->addMenu(tr("视频背景填充色"));
    // Blurred wins over any colour. Otherwise entry 1 is checked when the fill colour equals its
    // text, else entry 0, so an unknown colour shows as entry 0.
    const int filled = settings.blurredFill                          ? static_cast<int>(FILL_CHOICE_BLURRED)
                       : settings.fillColor == FILL_COLORS[1].colorText ? 1
                                                                      : 0;
    for (int i = 0; i < 2; ++i)
        choice(fill, qs(translated(FILL_COLORS[i].label)), filled == i, [this, i] {
            state_.album.settings.fillColor = std::string(FILL_COLORS[i].colorText);
            state_.album.settings.blurredFill = false;
            write_preference(PREF_FILL_COLOR, i);
        });
    choice(fill, tr("模糊背景"), filled == static_cast<int>(FILL_CHOICE_BLURRED), [this] {
        state_.album.settings.fillColor = fill_color_from_stored(FILL_CHOICE_BLURRED);
        state_.album.settings.blurredFill = true;
        write_preference(PREF_FILL_COLOR, FILL_CHOICE_BLURRED);
    });
    QMenu* names = menu->addMenu(tr("生成视频的默认文件名"));
    const std::pair<const char*, DefaultNameMode> nameModes[] = {
        {QT_TR_NOOP("空白"), DefaultNameMode::Empty},
        {QT_TR_NOOP("当前时间"), DefaultNameMode::CurrentTime},
        {QT_TR_NOOP("第一张图片的文件名"), DefaultNameMode::FirstPictureName}};
    for (const auto& [label, mode] : nameModes)
        choice(names, tr(label), settings.defaultNameMode == mode, [this, mode] {
            state_.album.settings.defaultNameMode = mode;
            write_preference(PREF_DEFAULT_NAME, static_cast<std::uint32_t>(mode));
        });
    choice(menu, tr("音乐结尾淡出"), settings.musicFadeOut, [this] {
        ProjectSettings& changed = state_.album.settings;
        // Toggles whatever the setting is at click time rather than using the check shown.
        changed.musicFadeOut = !changed.musicFadeOut;
        write_preference(PREF_MUSIC_FADE_OUT, changed.musicFadeOut ? 1 : 0);
    });
    menu->addSeparator();
    menu->addAction(tr("【加文字】边距设置..."), this, &WindowCommands::caption_margins_requested);
    menu->addAction(tr("图片循环播放设置..."), this, &WindowCommands::loop_play_requested);
    menu->addSeparator();
    QMenu* close = menu->addMenu(tr("关闭窗口时"));
    const char* closeChoices[] = {QT_TR_NOOP("退出程序"), QT_TR_NOOP("窗口隐藏到系统托盘中")};
    // The hide entry (1) is checked when closeButtonHides is non-zero, and the quit entry (0) only
    // when it is zero.
    for (int i = 0; i < 2; ++i)
        choice(close, tr(closeChoices[i]), (state_.preferences.closeButtonHides != 0) == (i == 1),
               [this, i] {
                   state_.preferences.closeButtonHides = i;
                   write_preference(PREF_CLOSE_BUTTON, i);
               });
    // A window hidden without a notification area could not be found again.
    if (!trayAvailable()) {
        // The second entry, hide, is disabled with a tooltip giving the reason. Menus show
        // tooltips only once setToolTipsVisible is on.
        QAction* hide = close->actions().at(1);
        hide->setEnabled(false);
        hide->setToolTip(tr(NO_TRAY_TIP));
        close->setToolTipsVisible(true);
    }
    menu->addSeparator();
    add_language_menu(*menu);
    menu->addSeparator();
    menu->addAction(tr("使用指南"), this, &WindowCommands::open_help_page);
    // Each submenu gets its entry's text as its accessible name.
    for (QAction* action : menu->actions())
        if (QMenu* submenu = action->menu()) submenu->setAccessibleName(action->text());
}

void WindowCommands::add_language_menu(QMenu& menu) {
    // The title names itself in both languages: whoever reads only one finds it.
    QMenu* languages = menu.addMenu(QString::fromUtf8(LANGUAGE_MENU_TITLE));
    const struct {
        std::string_view value;
        QString text;
    } choices[] = {{UI_LANGUAGE_FOLLOW_LOCALE, tr("跟随系统")},
                   {UI_LANGUAGE_CHINESE, tr("中文")},
                   {UI_LANGUAGE_ENGLISH, QStringLiteral("English")}};
    std::string_view current = state_.preferences.uiLanguage;
    // Any stored value other than the two languages shows as following the system.
    if (current != UI_LANGUAGE_CHINESE && current != UI_LANGUAGE_ENGLISH) current = UI_LANGUAGE_FOLLOW_LOCALE;
    for (const auto& option : choices)
        add_choice(languages, option.text, current == option.value, this,
                   [this, value = option.value] { language_chosen(value); });
}

void WindowCommands::language_chosen(std::string_view value) {
    // Choosing the current language does nothing. With no preferences file the choice counts as
    // kept. Otherwise it counts as kept only if the write succeeds, and the box says which.
    if (state_.preferences.uiLanguage == value) return;
    state_.preferences.uiLanguage = std::string(value);
    const bool kept =
        state_.paths.preferencesFile.empty() || write_ui_language(state_.paths.preferencesFile, value);
    show_message(&window_, {QString::fromUtf8(LANGUAGE_MENU_TITLE),
                            QString::fromUtf8(kept ? LANGUAGE_CHANGE_NOTICE : LANGUAGE_NOT_KEPT),
                            kept ? QMessageBox::Information : QMessageBox::Warning, QMessageBox::Ok});
}

void WindowCommands::show_about() {
    // The first arg fills %1 and %2, and the second fills %3 with MAX_PICTURES.
    QString text = tr("%1 V%2\n\n\n制作由多张图片(最多%3张)组成带多种播放特效的视频，输出视频格式：MP4。\n\n"
                      "支持处理的图片格式：JPG, PNG, GIF(静态), BMP, TBI。")
                       .arg(QString::fromUtf8(translated(PRODUCT_NAME)), QString::fromUtf8(program_version()))
                       .arg(MAX_PICTURES);
    // An installation without a web site has no address line.
    const std::string& site = state_.preferences.serviceBaseUrl;
    if (!site.empty()) text += QStringLiteral("\n\n\n") + tr("官网：%1").arg(qs(site));
    show_message(&window_, {tr("关于"), text, QMessageBox::Information, QMessageBox::Ok});
}

void WindowCommands::open_service_page(ServicePage page, const std::string& query) {
    const std::string address = service_page_address(state_.preferences.serviceBaseUrl, page, query);
    // An empty address from service_page_address shows a notice instead of opening a browser.
    if (address.empty()) {
        show_notice(&window_, tr(NO_SERVICE_ADDRESS));
        return;
    }
    open_page(address);
}

void WindowCommands::open_page(const std::string& address) {
    if (Status opened = open_web_page(address); !opened)
        emit problem_found(tr(PAGE_NOT_OPENED) + ":\r\n" + qs(address) + "\r\n" + qs(opened.message()));
}

void WindowCommands::open_website() { open_service_page(ServicePage::Home); }

void WindowCommands::open_help_page() { open_service_page(ServicePage::Help); }

void WindowCommands::open_animation_page() {
    std::optional<int> current = strip.currentPicture();
    const std::vector<int> selected = strip.selectedPictures();
    // Acts only when the current picture is also selected. The query carries its animationIndex: 7
    // gives "id=7&".
    if (!current || std::find(selected.begin(), selected.end(), *current) == selected.end()) return;
    const int code = state_.album.pictures[static_cast<std::size_t>(*current)].animationIndex;
    open_service_page(ServicePage::AnimationPreview, "id=" + std::to_string(code) + "&");
}

void WindowCommands::create_desktop_shortcut() {
    Status made = write_desktop_shortcut(state_.paths.desktopDir);
    // Each outcome gets its own box, and the failure's message text is not shown.
    if (made)
        show_notice(&window_, tr("在桌面上成功创建了一个快捷方式"));
    else
        show_message(&window_, {tr("提示"), tr("在桌面上创建快捷方式失败"),
                                QMessageBox::Critical, QMessageBox::Ok});
}

}  // namespace corvane::ui
