/*
 * Shows a MusicDesk's rows in the music group's list widget and turns the group's button clicks
 * into desk calls. Each change goes to the desk first, then the affected row texts are rebuilt
 * from row_text and apply_enabling refreshes the buttons; adding and removing also emit
 * music_changed. Calls from the sound output's thread are queued to the GUI thread and dropped
 * once the view is gone.
 */
#include "ui/music_list.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "ui/message_box.h"
#include "ui/window_groups.h"

namespace corvane::ui {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The rows pad file names with spaces to line up the rates and lengths, which
// needs a font whose wide characters are exactly two narrow ones.
QFont column_font(const QFont& interfaceFont) {
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    // A face whose wide characters are two cells counts as "dual" spacing, not
    // fixed pitch, so the face is taken when it is there at all.
    if (QFontInfo(font).family() != font.family()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The interface font may be sized in pixels or in points.
    if (interfaceFont.pixelSize() > 0)
        font.setPixelSize(interfaceFont.pixelSize());
    else
        font.setPointSizeF(interfaceFont.pointSizeF());
    return font;
}

}  // namespace

MusicListView::MusicListView(BgsoundGroup& group, Album& album) : QObject(&group), group_(group) {
    // A QPointer, not this, is captured, so a queued call can tell that the view was destroyed
    // meanwhile.
    QPointer<MusicListView> self(this);
    desk_ = std::make_unique<MusicDesk>(album, [self](std::function<void()> call) {
        // From the sound output's thread to ours; dropped when the view is gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, call = std::move(call)] {
                if (self) call();
            },
            Qt::QueuedConnection);
    });
    desk_->set_audition_ended_handler([this](int row) { audition_ended(row); });
    // A replaceable hook; add_music treats an empty hook like an empty choice.
    askMusicFiles = [this] {
        return QFileDialog::getOpenFileNames(group_.window(), tr(MUSIC_DIALOG_TITLE), musicDir,
                                             tr(MUSIC_DIALOG_FILTER));
    };

    // The list's current font only gives the size; the family comes from column_font.
    group_.list->setFont(column_font(group_.list->font()));
    connect(group_.add, &QPushButton::clicked, this, &MusicListView::add_music);
    connect(group_.remove, &QPushButton::clicked, this, &MusicListView::remove_music);
    connect(group_.audition, &QPushButton::clicked, this, &MusicListView::toggle_audition);
    // Selection changes go straight to apply_enabling, so the buttons follow the selected row.
    connect(group_.list, &QListWidget::itemSelectionChanged, &group_, &BgsoundGroup::apply_enabling);
    connect(group_.list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { double_clicked(group_.list->row(item)); });
    // Run last, once every connection exists, so the list shows the album's rows from the start.
    reload();
}

MusicListView::~MusicListView() = default;

int MusicListView::selected_row() const {
    const QList<QListWidgetItem*> selected = group_.list->selectedItems();
    // -1 when nothing is selected; with several selected, the first selected item's row.
    return selected.isEmpty() ? -1 : group_.list->row(selected.front());
}

void MusicListView::select_row(int row) {
    // A negative row means none: both the selection and the current row are cleared.
    if (row < 0) {
        group_.list->clearSelection();
        group_.list->setCurrentRow(-1);
    } else {
        group_.list->setCurrentRow(row);
    }
    group_.apply_enabling();
}

void MusicListView::refresh_row(int row) {
    // A row with no item is ignored, since item() returns null for it.
    if (QListWidgetItem* item = group_.list->item(row)) item->setText(qs(desk_->row_text(row)));
}

void MusicListView::reload() {
    // Any audition is stopped before the rows it belongs to are rebuilt.
    desk_->stop_audition();
    group_.list->clear();
    for (int row = 0; row < static_cast<int>(desk_->row_count()); ++row) group_.list->addItem(qs(desk_->row_text(row)));
    show_audition_state();
    group_.apply_enabling();
}

void MusicListView::show_audition_state() {
    group_.audition->setText(tr(desk_->auditioning() ? AUDITION_STOP_TEXT : AUDITION_TEXT));
    group_.audition->setAccessibleName(group_.audition->text());
}

void MusicListView::add_music() {
    const QStringList chosen = askMusicFiles ? askMusicFiles() : QStringList();
    if (chosen.isEmpty()) return;
    // The folder of the first chosen file becomes the next dialog's starting folder.
    musicDir = QFileInfo(chosen.front()).absolutePath();
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(path.toStdString());
    // Only rows past the old count are appended, up to the desk's new count rather than the number
    // of files chosen: 3 rows before and 2 rows added gives rows 3 and 4.
    const int before = static_cast<int>(desk_->row_count());
    desk_->add_files(paths);
    for (int row = before; row < static_cast<int>(desk_->row_count()); ++row)
        group_.list->addItem(qs(desk_->row_text(row)));
    group_.apply_enabling();
    emit music_changed();
}

void MusicListView::remove_music() {
    const int row = selected_row();
    if (row < 0) return;
    const bool wasAuditioning = desk_->auditioning();
    // remove_row returns the row to select next, negative for none; the widget item is taken after
    // the desk changes, keeping both in step.
    const int select = desk_->remove_row(row);
    delete group_.list->takeItem(row);
    select_row(select);
    // With no row left to select, an audition still running is stopped.
    if (select < 0 && desk_->auditioning()) desk_->stop_audition();
    // The button text is rebuilt only when the removal changed whether an audition runs.
    if (wasAuditioning != desk_->auditioning()) show_audition_state();
    // The auditioned row may have moved up: its text is rebuilt where it is now.
    if (desk_->auditioning()) refresh_row(desk_->audition_index());
    emit music_changed();
}

void MusicListView::stop_audition() {
    // The row is read before stopping so its text can be rebuilt afterwards; with no auditioned
    // row nothing happens.
    const int row = desk_->audition_index();
    if (row < 0) return;
    desk_->stop_audition();
    refresh_row(row);
    show_audition_state();
}

void MusicListView::toggle_audition() {
    if (desk_->auditioning()) {
        stop_audition();
        return;
    }
    // The selected row may be -1; the desk's outcome decides what happens then.
    const int row = selected_row();
    const AuditionOutcome outcome = desk_->toggle_audition(row);
    if (outcome.kind == AuditionOutcome::Started) refresh_row(row);
    show_audition_state();
    // A missing player is a warning under the notice title; a file that failed to open is a
    // warning under the error title.
    if (outcome.kind == AuditionOutcome::NoPlayer) show_warning(group_.window(), qs(outcome.warning()));
    if (outcome.kind == AuditionOutcome::OpenFailed)
        show_message(group_.window(), {error_title(), qs(outcome.warning()), QMessageBox::Warning});
}

void MusicListView::double_clicked(int row) {
    if (row < 0) return;
    // Any running audition is stopped first, so the toggle below starts the double-clicked row
    // instead of stopping.
    stop_audition();
    select_row(row);
    toggle_audition();
}

void MusicListView::audition_ended(int row) {
    refresh_row(row);
    show_audition_state();
    group_.apply_enabling();
}

// The refused row is selected and the focus goes to the add button.
void MusicListView::show_refused_row(int row) {
    select_row(row);
    group_.add->setFocus();
}

}  // namespace corvane::ui
