/*
 * Builds the picture strip, its list commands, the context menu, three settings dialogs and the
 * progress window, and joins them to the main window, the key rules, the window commands and the
 * generate command. The constructor makes the strip first, because the list commands and the
 * context menu are built on it. It then runs three wiring steps, and wire_keys is left for the
 * owner to call once a KeyRules exists. User actions from the toolbar, keys, drops and menu reach
 * PictureListCommands, which works on parts of DesktopState. Its signals then make WindowCommands
 * refresh the count, selection and video length. The dialogs read and write album settings
 * directly and hand preference writes to the window commands.
 */
#include "ui/picture_widgets.h"

#include <QAction>
#include <QPushButton>

#include "ui/caption_margin_dialog.h"
#include "ui/custom_size_dialog.h"
#include "ui/desktop_state.h"
#include "ui/generate_command.h"
#include "ui/key_rules.h"
#include "ui/loop_play_dialog.h"
#include "ui/main_window.h"
#include "ui/picture_context_menu.h"
#include "ui/picture_list_commands.h"
#include "ui/picture_strip.h"
#include "ui/progress_window.h"
#include "ui/window_commands.h"
#include "ui/window_groups.h"

namespace corvane::ui {

namespace {

// Maps a video outcome to the progress window's job end. Failed, and any value outside the listed
// cases, falls through to JobEnd::failed.
JobEnd job_end_of(VideoOutcome outcome) {
    switch (outcome) {
        case VideoOutcome::Done: return JobEnd::done;
        case VideoOutcome::Stopped: return JobEnd::stopped;
        case VideoOutcome::Failed: break;
    }
    return JobEnd::failed;
}

}  // namespace

PictureWidgets::PictureWidgets(MainWindow& window, DesktopState& state, WindowCommands& commands,
                               GenerateCommand& generate, int chooserRows)
    : QObject(&window), window_(window), state_(state), commands_(commands), generate_(generate) {
    // The strip is made without a parent and handed to the window by set_picture_strip. Its second
    // argument is the scroll bar height the strip uses to centre its tips picture. It is the strip
    // place's height less 173, so a place 190 pixels high gives 17, the strip's default.
    strip_ = new PictureStrip(nullptr, window.picture_strip_place().height() - 173);
    strip_->set_chooser_rows(chooserRows);
    window.set_picture_strip(strip_);
    // The list commands get addresses inside DesktopState, not copies, so the state must outlive
    // them.
    list_ = new PictureListCommands(
        strip_, PictureListContext{&state.album, &state.fonts, &state.random, &state.preferences.folders.imageDir,
                                   state.preferences.serviceBaseUrl},
        this);
    // The dialogs, the progress window and the menu are parented to the main window, so Qt deletes
    // them with it; this object only keeps pointers to them.
    customSize_ = new CustomSizeDialog(&window);
    loopPlay_ = new LoopPlayDialog(&window);
    margins_ = new CaptionMarginDialog(&window);
    progress_ = new ProgressWindow(&window);
    contextMenu_ = new PictureContextMenu(*list_, commands, &window);
    contextMenu_->setObjectName(QStringLiteral("pictureContextMenu"));
    connect(strip_, &PictureStrip::context_menu_requested, this, &PictureWidgets::show_context_menu);
    // Files dropped anywhere on the main window go through the same list commands as files picked
    // in the add dialog.
    connect(&window, &MainWindow::files_dropped, list_, &PictureListCommands::add_dropped_pictures);
    wire_toolbar();
    // This must run after the dialogs exist, because its callbacks use customSize_, margins_ and
    // loopPlay_.
    wire_window_commands();
    wire_generate();
}

void PictureWidgets::wire_toolbar() {
    const ToolActions& tools = window_.tools();
    connect(tools.addPictures, &QAction::triggered, list_, &PictureListCommands::add_pictures_from_dialog);
    connect(tools.removePictures, &QAction::triggered, list_, &PictureListCommands::remove_selected_pictures);
    // true moves the selection left and false moves it right, the same as the key bindings in
    // wire_keys.
    connect(tools.moveLeft, &QAction::triggered, list_, [this] { list_->move_picture(true); });
    connect(tools.moveRight, &QAction::triggered, list_, [this] { list_->move_picture(false); });
}

void PictureWidgets::wire_keys(KeyRules& keys) {
    // KeyRules holds no strip of its own; it asks these callbacks whether a widget is the strip
    // and how many pictures are selected.
    keys.isPictureStrip = [this](const QWidget* widget) { return widget == strip_; };
    keys.selectedPictureCount = [this] { return static_cast<int>(strip_->selected_positions().size()); };
    connect(&keys, &KeyRules::select_all_pictures, strip_, &QListWidget::selectAll);
    connect(&keys, &KeyRules::remove_selected_pictures, list_, &PictureListCommands::remove_selected_pictures);
    // Ctrl+D does nothing on an empty album, so remove_all_pictures never runs with no pictures.
    connect(&keys, &KeyRules::remove_all_pictures, list_, [this] {
        if (!state_.album.pictures.empty()) list_->remove_all_pictures();
    });
    connect(&keys, &KeyRules::move_picture_left, list_, [this] { list_->move_picture(true); });
    connect(&keys, &KeyRules::move_picture_right, list_, [this] { list_->move_picture(false); });
}

void PictureWidgets::show_context_menu(const QPoint& globalPos) {
    // The menu enables its entries from three facts read at the moment of the click: the picture
    // count, the selected count and whether captions are on.
    contextMenu_->enable_for({static_cast<int>(state_.album.pictures.size()),
                              static_cast<int>(strip_->selected_positions().size()),
                              state_.album.settings.captionsOn});
    contextMenu_->popup(globalPos);
}

void PictureWidgets::wire_window_commands() {
    // The strip returns -1 when no picture is selected or focused; the window commands get that as
    // an empty optional.
    commands_.strip.currentPicture = [this]() -> std::optional<int> {
        const int current = strip_->current_picture();
        if (current < 0) return std::nullopt;
        return current;
    };
    commands_.strip.selectedPictures = [this] { return strip_->selected_positions(); };
    commands_.strip.refreshBadges = [this] { list_->refresh_caption_badges(); };
    commands_.askCustomSize = [this] { return customSize_->ask(); };

    connect(list_, &PictureListCommands::picture_count_changed, &commands_, &WindowCommands::refresh_picture_count);
    connect(list_, &PictureListCommands::status_text, this, [this](const QString& text) { window_.set_status(StatusPart::Message, text); });
    // Each change to the list refreshes the selection, the video length and the pause fit, in that
    // order.
    connect(list_, &PictureListCommands::list_changed, &commands_, [this] {
        commands_.refresh_selection();
        commands_.refresh_video_length();
        commands_.fit_pause_if_asked();
    });
    // A selection change made in the strip itself, not through the list commands, also refreshes
    // the window commands.
    connect(strip_, &QListWidget::itemSelectionChanged, &commands_, &WindowCommands::refresh_selection);

    connect(&commands_, &WindowCommands::caption_margins_requested, this, [this] {
        // The defaults are the service's when its start-up reply gave some.
        const auto margins = margins_->ask(state_.album.settings.captionMargins, state_.services.defaultMargins);
        // A cancelled dialog gives no value and leaves the settings as they were.
        if (!margins) return;
        state_.album.settings.captionMargins = *margins;
        // The margins always go into the album settings. They are written to the preferences file
        // only when its path is known, and the result of that write is passed to
        // report_preference_write.
        if (!state_.paths.preferencesFile.empty())
            commands_.report_preference_write(write_caption_margins(state_.paths.preferencesFile, *margins));
    });
    connect(&commands_, &WindowCommands::loop_play_requested, this, [this] {
        // The loop animation is stored through store_preference with no path check; its code is
        // cast to an unsigned 32-bit value.
        const auto code = loopPlay_->ask(state_.album.settings.loopAnimationIndex);
        if (!code) return;
        state_.album.settings.loopAnimationIndex = *code;
        commands_.report_preference_write(
            store_preference(state_, PREF_LOOP_ANIMATION, static_cast<std::uint32_t>(*code)));
    });
}

void PictureWidgets::wire_generate() {
    // The job's outcome reaches the generate command through the job's own observer.
    generate_.followJob = [this](int total) { (void)progress_->run(total); };
    generate_.offerToView = [this](const std::string& videoPath) {
        offer_to_view_video(&window_, videoPath, state_.paths.dataDir,
                            service_page_address(state_.preferences.serviceBaseUrl, ServicePage::Player));
    };
    // The second argument of picture_started is dropped; only the picture number reaches the
    // progress window.
    connect(&generate_, &GenerateCommand::picture_started, progress_,
            [this](int number, int) { progress_->picture_started(number); });
    connect(&generate_, &GenerateCommand::video_ended, progress_,
            [this](VideoOutcome outcome) { progress_->job_ended(job_end_of(outcome)); });
    // The progress window's stop button stops the generate command.
    connect(progress_, &ProgressWindow::stop_requested, &generate_, &GenerateCommand::stop);
}

}  // namespace corvane::ui
