/*
 * Runs the picture list's commands on the album and mirrors each change on the strip. Files to add
 * are queued on the loader under numbered tickets and wait in a map until on_loaded gets their
 * result. on_loaded appends them in order, counts the batch and ends it through finish_adding.
 * Pictures already in the album that only wait for their icon share the same map and tickets, but
 * do not count toward the batch. A busy cursor is set once per batch and restored when the batch
 * ends or the object is destroyed.
 */
#include "ui/picture_list_commands.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include "support/text.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/picture_loader.h"
#include "ui/picture_strip.h"

namespace corvane::ui {

namespace {

// Shown while a picture's icon is being made, and for a picture whose file is gone.
QPixmap placeholder_thumbnail() {
    // The border is drawn one pixel inside the edge, so all four sides stay within the pixmap.
    QPixmap placeholder(THUMBNAIL_SIDE, THUMBNAIL_SIDE);
    placeholder.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&placeholder);
    painter.setPen(QColor(0xd4, 0xd0, 0xc8));
    painter.drawRect(0, 0, THUMBNAIL_SIDE - 1, THUMBNAIL_SIDE - 1);
    return placeholder;
}

// The strip's text under a picture: its animation's name in the program's language.
QString animation_label(const ImageItem& picture) { return QString::fromStdString(translated(picture.animationName)); }

// The first filter lists every extension at once; the others narrow the choice to one kind.
QStringList picture_filters() {
    const QStringList all = {"jpg", "jpeg", "gif", "png", "bmp", "tbi"};
    return {name_filter(PictureListCommands::tr("图片文件(*.JPG;*.GIF;*.PNG;*.BMP;*.TBI)"), all),
            name_filter(PictureListCommands::tr("JPG图片"), {"jpg", "jpeg"}), name_filter(PictureListCommands::tr("GIF图片"), {"gif"}),
            name_filter(PictureListCommands::tr("PNG图片"), {"png"}), name_filter(PictureListCommands::tr("BMP图片"), {"bmp"}),
            name_filter(PictureListCommands::tr("TBI图片"), {"tbi"})};
}

}  // namespace

PictureListCommands::PictureListCommands(PictureStrip* strip, PictureListContext context, QObject* parent)
    : QObject(parent), strip_(strip), context_(std::move(context)),
      loader_(new PictureLoader(context_.siteAddress, this)) {
    connect(loader_, &PictureLoader::loaded, this, &PictureListCommands::on_loaded);
    connect(strip_, &PictureStrip::animation_chosen, this, &PictureListCommands::set_picture_animation);
    connect(strip_, &PictureStrip::files_dropped, this, &PictureListCommands::add_dropped_pictures);
    // A double click with nothing selected (-1) opens the add dialog. Otherwise the first selected
    // picture's file opens with the desktop's handler for its type.
    connect(strip_, &PictureStrip::double_clicked, this, [this](int firstSelected) {
        if (firstSelected < 0) {
            add_pictures_from_dialog();
        } else {
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(QString::fromStdString(album().pictures.at(firstSelected).path)));
        }
    });
}

PictureListCommands::~PictureListCommands() {
    // The override cursor is application-wide, so a cursor left set by an unfinished batch is
    // taken back here.
    if (busyCursor_) QApplication::restoreOverrideCursor();
}

bool PictureListCommands::loading() const { return batchTotal_ > 0; }

// Icon-only entries belong to pictures the album already counts. Example: 10 pictures, 3 files on
// their way in and 2 icons pending gives 13.
int PictureListCommands::pictures_with_waiting() const {
    const auto adding = std::count_if(waiting_.begin(), waiting_.end(), [](const auto& entry) { return !entry.second.iconOnly; });
    return picture_count() + static_cast<int>(adding);
}

void PictureListCommands::add_pictures_from_dialog() {
    auto chosen = choose_files_to_open(strip_->window(), tr("选择图片 - 支持多选"), picture_filters(),
                                       *context_.imageDir);
    if (chosen) add_pictures(*chosen, false);
}

void PictureListCommands::add_dropped_pictures(const QStringList& paths) {
    QWidget* window = strip_->window();
    window->showNormal();
    window->raise();
    window->activateWindow();
    emit status_text(tr("加载图片中..."));
    QStringList pictures;
    for (const QString& path : paths) {
        if (QFileInfo::exists(path) && is_droppable_picture_name(path.toStdString())) pictures << path;
    }
    // The limit is checked before anything is queued, so a full album only shows the warning.
    if (picture_count() >= MAX_PICTURES) {
        show_picture_limit();
        return;
    }
    add_pictures(pictures, false);
}

void PictureListCommands::add_pictures(const QStringList& paths, bool fromGif) {
    queue_pictures(paths, Waiting{fromGif, false, false, {}, {}});
}

void PictureListCommands::add_imported_picture(const QString& path, bool fromGif, const QString& shownAs,
                                               std::function<void(bool joined)> settled) {
    queue_pictures({path}, Waiting{fromGif, false, true, shownAs, std::move(settled)});
}

void PictureListCommands::queue_pictures(const QStringList& paths, const Waiting& how) {
    // An empty list neither warns nor calls `settled`.
    if (paths.isEmpty()) return;
    if (picture_count() >= MAX_PICTURES) {
        if (how.settled) how.settled(false);
        show_picture_limit();
        return;
    }
    if (!busyCursor_) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
    }
    // The total grows across calls, so adding again while a batch loads extends the same "n /
    // total" count.
    batchTotal_ += static_cast<int>(paths.size());
    for (const QString& path : paths) {
        // Tickets start at 1, because the strip treats ticket 0 as a thumbnail that is not
        // waiting. Each path gets its own copy of `how`.
        waiting_[++lastTicket_] = how;
        loader_->load(path, lastTicket_, how.shownAs);
    }
}

void PictureListCommands::drop_waiting(bool addingOnly) {
    // Callbacks are collected first and called only after the map is pruned, so one that calls
    // back into these commands finds no dropped entry.
    std::vector<std::function<void(bool)>> verdicts;
    std::erase_if(waiting_, [&](auto& entry) {
        if (addingOnly && entry.second.iconOnly) return false;
        if (entry.second.settled) verdicts.push_back(std::move(entry.second.settled));
        return true;
    });
    for (auto& settled : verdicts) settled(false);
}

void PictureListCommands::on_loaded(std::uint64_t ticket, const QString& path, const QImage& thumbnail,
                                    const QString& report) {
    auto found = waiting_.find(ticket);
    // A ticket no longer in the map was dropped by a removal or a new album, and its result is
    // ignored.
    if (found == waiting_.end()) return;
    // Copied before the erase, since the entry holds the callback that is still to be called.
    const Waiting waiting = found->second;
    waiting_.erase(found);
    // An icon for a picture already shown replaces its placeholder and does not count toward the
    // batch.
    if (waiting.iconOnly) {
        if (!thumbnail.isNull()) strip_->set_waiting_thumbnail(ticket, QPixmap::fromImage(thumbnail));
        return;
    }

    ++batchDone_;
    // The limit is checked for each result. The file that arrives while the album is full is
    // refused, and stop_adding drops the rest of the batch.
    if (picture_count() >= MAX_PICTURES) {
        if (waiting.settled) waiting.settled(false);
        stop_adding();
        show_picture_limit();
        return;
    }
    if (!waiting.quiet) emit status_text(tr("加载图片: %1 / %2").arg(batchDone_).arg(batchTotal_));
    // A file that cannot be used is skipped; picture_failed is sent only when the loader gave a
    // reason.
    if (thumbnail.isNull()) {
        if (!report.isEmpty()) emit picture_failed(report);
    } else {
        append_loaded(path, waiting.fromGif, thumbnail);
    }
    if (waiting.settled) waiting.settled(!thumbnail.isNull());
    // The batch ends when every counted file has come back, as with the 12th of "12 / 12".
    if (batchDone_ == batchTotal_) finish_adding();
}

void PictureListCommands::append_loaded(const QString& path, bool fromGif, const QImage& thumbnail) {
    append_picture(album(), *context_.fonts, path.toStdString(), fromGif, *context_.random);
    // The label is read back from the album's last picture, so it shows whatever animation the
    // engine gave it.
    strip_->append_item(animation_label(album().pictures.back()), QPixmap::fromImage(thumbnail));
    emit picture_count_changed(picture_count());
}

// Drops the files still waiting to be added; icons of shown pictures keep coming.
void PictureListCommands::stop_adding() {
    drop_waiting(true);
    // Cancelling the loader would also drop the pending icons of shown pictures, so it is
    // cancelled only when none of them remain.
    if (waiting_.empty()) loader_->cancel();
    finish_adding();
}

void PictureListCommands::finish_adding() {
    batchDone_ = batchTotal_ = 0;
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    emit picture_count_changed(picture_count());
    emit list_changed();
    refresh_caption_badges();
}

void PictureListCommands::show_picture_limit() {
    strip_->tips_picture()->setVisible(picture_count() == 0);
    show_warning(strip_->window(), QString::fromStdString(picture_limit_text()));
}

void PictureListCommands::remove_selected_pictures() {
    const std::vector<int> selected = strip_->selected_positions();
    if (selected.empty()) return;
    // Removing every picture goes through remove_all_pictures, which also stops any loading.
    if (static_cast<int>(selected.size()) == picture_count()) {
        remove_all_pictures();
        return;
    }
    // The strip removes the same positions itself; the engine's list of them is not needed.
    (void)corvane::remove_selected_pictures(album(), selected);
    strip_->remove_items(selected);
    // Once position 0 is gone, the picture now first gets its label anew from the album.
    if (selected.front() == 0) strip_->set_label(0, animation_label(album().pictures.front()));
    after_removal();
}

void PictureListCommands::remove_all_pictures() {
    // The loader is cancelled first, so no result for the old list arrives after the clear;
    // pending callbacks hear false.
    loader_->cancel();
    drop_waiting(false);
    album().pictures.clear();
    strip_->clear_items();
    if (busyCursor_) finish_adding();
    after_removal();
}

void PictureListCommands::after_removal() {
    emit picture_count_changed(picture_count());
    emit list_changed();
    refresh_caption_badges();
}

void PictureListCommands::move_picture(bool left) {
    const std::vector<int> selected = strip_->selected_positions();
    // Only a single selected picture moves, and never past either end: position 0 cannot move
    // left.
    if (selected.size() != 1) return;
    const int p = selected.front();
    const int q = left ? p - 1 : p + 1;
    if (q < 0 || q >= picture_count()) return;
    // `q` was checked above: the picture moves, and its new position is `q`.
    (void)corvane::move_picture(album(), p, left ? MoveDirection::Left : MoveDirection::Right);
    strip_->swap_thumbnails(p, q);
    refresh_caption_badges();
    // The focus comes back before the selection, so the strip can place its animation chooser on
    // the moved picture.
    strip_->setFocus();
    strip_->select_only(q);
}

void PictureListCommands::shuffle_pictures() {
    // The engine returns, for each new position, the old position its picture came from, which is
    // what reorder_thumbnails expects.
    const std::vector<int> order = corvane::shuffle_pictures(album(), *context_.random);
    strip_->reorder_thumbnails(order);
    refresh_caption_badges();
    emit list_changed();
}

void PictureListCommands::randomise_animations() {
    corvane::randomise_animations(album(), *context_.random);
    for (int position = 0; position < picture_count(); ++position)
        strip_->set_label(position, animation_label(album().pictures[position]));
    emit list_changed();
}

void PictureListCommands::apply_animation_to_all() {
    const int current = strip_->current_picture();
    // Nothing happens without a current picture (-1).
    if (current < 0) return;
    corvane::apply_animation_to_all(album(), album().pictures.at(current).animationIndex);
    for (int position = 0; position < picture_count(); ++position)
        strip_->set_label(position, animation_label(album().pictures[position]));
    emit list_changed();
}

void PictureListCommands::arrange_captions(CaptionArrangement arrangement) {
    corvane::arrange_captions(album(), arrangement);
    refresh_caption_badges();
    emit list_changed();
}

void PictureListCommands::set_picture_animation(int position, int code) {
    // The position comes from the strip's signal, so it is checked against the album before use.
    if (position < 0 || position >= picture_count()) return;
    corvane::set_picture_animation(album(), position, code);
    strip_->set_label(position, animation_label(album().pictures[position]));
    emit list_changed();
}

void PictureListCommands::refresh_caption_badges() {
    std::vector<int> locations;
    const bool captionsOn = album().settings.captionsOn;
    for (const ImageItem& picture : album().pictures) {
        // A badge needs the caption switch on, the caption enabled and text that is not blank
        // after trimming; every other picture gets NO_BADGE.
        const bool shown = captionsOn && picture.caption.enabled && !trim(picture.caption.text).empty();
        locations.push_back(shown ? picture.caption.position : NO_BADGE);
    }
    strip_->set_caption_badges(std::move(locations));
}

void PictureListCommands::show_album() {
    loader_->cancel();
    drop_waiting(false);
    if (busyCursor_) finish_adding();
    strip_->clear_items();
    const QPixmap placeholder = placeholder_thumbnail();
    for (const ImageItem& picture : album().pictures) {
        // Each picture waits icon-only under a fresh ticket. batchTotal_ stays 0, so loading()
        // stays false while the icons come in.
        waiting_[++lastTicket_] = Waiting{false, true, false, {}, {}};
        strip_->append_item(animation_label(picture), placeholder, lastTicket_);
        loader_->load(QString::fromStdString(picture.path), lastTicket_);
    }
    // after_removal is reused for its refresh of the count, the list and the badges.
    after_removal();
}

}  // namespace corvane::ui
