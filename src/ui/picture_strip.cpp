/*
 * Shows the album's pictures as one scrolling row of labelled icons, with three overlays on the
 * viewport. A tips picture shows while the row is empty, an animation chooser sits under the one
 * selected picture, and "文字" badges mark pictures with captions. Each item keeps in a data role
 * the loader ticket of an icon still being made, so a late icon finds its item even after moves
 * and shuffles. The commands supply the badge locations, and the badges are placed again on every
 * scroll, resize or change. Drops, double clicks and right clicks are passed on as signals.
 */
#include "ui/picture_strip.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "ui/animation_choice_list.h"
#include "ui/dropped_files.h"

namespace corvane::ui {

namespace {

constexpr int THUMBNAIL_ROLE = Qt::UserRole;  // the ticket of a thumbnail still being made, else 0
constexpr QSize BADGE_SIZE{28, 16};
constexpr QSize TIPS_SIZE{233, 42};
constexpr int CHOOSER_HEIGHT = 23;
constexpr int BADGE_WINDOW = 11;  // badges are placed for the first visible picture and the 11 after it
const char* const TIPS_TEXT = QT_TRANSLATE_NOOP("PictureStrip", "点击【添加图片】或把图片拖放到这里");

QPixmap draw_tips_picture() {
    QPixmap picture(TIPS_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    painter.setBrush(QColor(0xff, 0xfb, 0xe6));
    painter.drawRoundedRect(QRectF(0.5, 0.5, TIPS_SIZE.width() - 1, TIPS_SIZE.height() - 1), 6, 6);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(QRect(QPoint(), TIPS_SIZE), Qt::AlignCenter, PictureStrip::tr(TIPS_TEXT));
    return picture;
}

// Where the badge of a caption position sits, from the thumbnail's rectangle
// (left X, top T, right R, bottom B, in the strip's visible coordinates).
QPoint badge_corner(const QRect& icon, int location) {
    // Locations 0 to 8 each have their own corner, and any other value takes the same spot as 4.
    // Example: an icon at left 10 and top 20 with location 0 puts the badge at (11, 28).
    const int X = icon.left(), T = icon.top(), R = icon.right() + 1, B = icon.bottom() + 1;
    constexpr int c = 0, d = 8;
    switch (location) {
        case 0: return {X + 1, T + d};
        case 1: return {X + 1, B + T - c - 29};
        case 2: return {R - 33, T + d};
        case 3: return {R - 33, B + T - c - 28};
        case 4: return {(R + X - 28) / 2, B + T - c - 28};
        case 5: return {X + 7, T + d};
        case 6: return {X + 7, B + T - c - 29};
        case 7: return {R - 39, T + d};
        case 8: return {R - 39, B + T - c - 28};
        default: return {(R + X - 28) / 2, B + T - c - 28};
    }
}

}  // namespace

PictureStrip::PictureStrip(QWidget* parent, int scrollBarHeight)
    : QListWidget(parent), scrollBarHeight_(scrollBarHeight) {
    setObjectName(QStringLiteral("picture_list"));
    setAccessibleName(tr("图片列表"));
    // IconMode with left-to-right flow and no wrapping gives a single horizontal row. Static
    // movement and NoDragDrop stop items from being dragged, while the accepted drops still bring
    // in files.
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Fixed);
    setIconSize({THUMBNAIL_SIDE, THUMBNAIL_SIDE});
    setGridSize({ICON_SPACING, THUMBNAIL_SIDE + 24});
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    setTextElideMode(Qt::ElideRight);

    tips_ = new QLabel(this);
    tips_->setPixmap(draw_tips_picture());
    tips_->setAccessibleName(tr(TIPS_TEXT));
    // Mouse events pass through the tips picture to the list beneath it.
    tips_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The chooser lives on the viewport, so it is placed in the same coordinates as the item
    // rectangles.
    chooserPanel_ = new QWidget(viewport());
    chooserPanel_->resize(THUMBNAIL_SIDE, CHOOSER_HEIGHT);
    chooserPanel_->hide();
    chooser_ = new AnimationChoiceList(chooserPanel_);
    chooser_->setGeometry(0, 0, THUMBNAIL_SIDE, CHOOSER_HEIGHT);
    chooser_->setAccessibleName(tr("动画"));
    set_chooser_rows(30);
    connect(chooser_, &QComboBox::activated, this, &PictureStrip::on_chooser_activated);
    connect(chooser_, &AnimationChoiceList::popup_closed, this, [this] {
        if (chooser_->shows_separator()) dismiss_animation_chooser();
    });

    // With exactly one picture selected, the current row follows it without changing the
    // selection, since the chooser appears only when the two agree. A new selection also undoes a
    // dismissal.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const std::vector<int> selected = selected_positions();
        if (selected.size() == 1 && currentRow() != selected.front())
            setCurrentRow(selected.front(), QItemSelectionModel::NoUpdate);
        chooserDismissed_ = false;
        place_animation_chooser();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        chooserDismissed_ = false;
        place_animation_chooser();
        refresh_caption_badges();
    });
    refresh_tips_picture();
}

// The chooser's signals are cut before the child widgets are destroyed, so none of them reaches
// this strip partway through its destruction.
PictureStrip::~PictureStrip() { disconnect(chooser_, nullptr, this, nullptr); }

void PictureStrip::append_item(const QString& label, const QPixmap& thumbnail, quint64 thumbnailTicket) {
    auto* item = new QListWidgetItem(QIcon(thumbnail), label);
    // The ticket lets set_waiting_thumbnail find this item when its icon arrives.
    item->setData(THUMBNAIL_ROLE, QVariant::fromValue(thumbnailTicket));
    item->setTextAlignment(Qt::AlignHCenter);
    addItem(item);
    refresh_tips_picture();
}

void PictureStrip::remove_items(std::vector<int> positions) {
    // Taking from the highest position down keeps the lower positions valid: removing {1, 3} takes
    // 3, then 1.
    std::sort(positions.rbegin(), positions.rend());
    for (int position : positions) delete takeItem(position);
    // Badge locations past the new count are cut off until the commands send new ones.
    badgeLocations_.resize(std::min<std::size_t>(badgeLocations_.size(), count()));
    refresh_caption_badges();
    refresh_tips_picture();
    place_animation_chooser();
}

void PictureStrip::clear_items() {
    clear();
    badgeLocations_.clear();
    refresh_caption_badges();
    refresh_tips_picture();
    chooserPanel_->hide();
}

void PictureStrip::set_label(int position, const QString& label) {
    if (QListWidgetItem* it = item(position)) it->setText(label);
    if (position == current_picture()) place_animation_chooser();
}

bool PictureStrip::set_waiting_thumbnail(quint64 ticket, const QPixmap& thumbnail) {
    for (int position = 0; position < count(); ++position) {
        QListWidgetItem* it = item(position);
        if (it->data(THUMBNAIL_ROLE).toULongLong() != ticket) continue;
        it->setIcon(QIcon(thumbnail));
        // Ticket 0 marks the icon as done, so a repeated delivery finds no match.
        it->setData(THUMBNAIL_ROLE, QVariant::fromValue(quint64{0}));
        return true;
    }
    return false;
}

void PictureStrip::swap_thumbnails(int p, int q) {
    QListWidgetItem* a = item(p);
    QListWidgetItem* b = item(q);
    // The icon and the ticket move together, so an icon still being made lands on the item now at
    // its picture's position.
    const QIcon icon = a->icon();
    const QVariant ticket = a->data(THUMBNAIL_ROLE);
    a->setIcon(b->icon());
    a->setData(THUMBNAIL_ROLE, b->data(THUMBNAIL_ROLE));
    b->setIcon(icon);
    b->setData(THUMBNAIL_ROLE, ticket);
}

// oldPositionOfNew[n] is the old position of the picture now at n. With {2, 0, 1}, position 0
// takes the old icon of position 2. All icons are copied first, because the items are overwritten
// in place.
void PictureStrip::reorder_thumbnails(const std::vector<int>& oldPositionOfNew) {
    std::vector<std::pair<QIcon, QVariant>> old;
    for (int position = 0; position < count(); ++position)
        old.emplace_back(item(position)->icon(), item(position)->data(THUMBNAIL_ROLE));
    for (int position = 0; position < count() && position < static_cast<int>(oldPositionOfNew.size()); ++position) {
        const auto& [icon, ticket] = old[oldPositionOfNew[position]];
        item(position)->setIcon(icon);
        item(position)->setData(THUMBNAIL_ROLE, ticket);
    }
}

void PictureStrip::set_caption_badges(std::vector<int> locations) {
    badgeLocations_ = std::move(locations);
    refresh_caption_badges();
}

void PictureStrip::set_chooser_rows(int rows) {
    // A list of `rows` rows under the chooser, rather than the style's list
    // over the whole screen, which would ignore the row count.
    chooser_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    chooser_->setMaxVisibleItems(rows);
    // The list is as wide as its longest name, in whichever language it shows.
    int width = 0;
    for (int row = 0; row < chooser_->count(); ++row)
        width = std::max(width, chooser_->fontMetrics().horizontalAdvance(chooser_->itemText(row)));
    width += 6;
    // Example: a longest name 120 pixels wide gives 126. The scroll bar's width is added when
    // there are more names than rows, and the list is never narrower than a thumbnail.
    if (chooser_->count() > rows) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    chooser_->view()->setMinimumWidth(std::max(width, THUMBNAIL_SIDE));
}

std::vector<int> PictureStrip::selected_positions() const {
    std::vector<int> positions;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) positions.push_back(index.row());
    std::sort(positions.begin(), positions.end());
    return positions;
}

// A single selected picture is the current one; otherwise the current index decides, or -1 when
// there is none.
int PictureStrip::current_picture() const {
    const std::vector<int> selected = selected_positions();
    if (selected.size() == 1) return selected.front();
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void PictureStrip::select_only(int position) {
    setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(position));
}

QRect PictureStrip::icon_rect(int position) const {
    const QRect cell = visualItemRect(item(position));
    // The thumbnail is centred in its cell and sits 2 pixels below the cell's top. Example: a cell
    // at left 100 that is 40 pixels wider than the thumbnail gives left 120.
    return {cell.left() + (cell.width() - THUMBNAIL_SIDE) / 2, cell.top() + 2, THUMBNAIL_SIDE, THUMBNAIL_SIDE};
}

void PictureStrip::place_animation_chooser() {
    const std::vector<int> selected = selected_positions();
    // The chooser may stay while the strip, the chooser or the chooser's open list has the focus.
    const bool focused = hasFocus() || chooser_->hasFocus() || chooser_->view()->isVisible();
    // It is also hidden after a dismissal, with no or several selected pictures, or when the
    // current row is elsewhere.
    if (chooserDismissed_ || selected.size() != 1 || currentRow() != selected.front() || !focused) {
        chooserPanel_->hide();
        return;
    }
    const int position = selected.front();
    chooser_->select_name(item(position)->text());
    const QRect icon = icon_rect(position);
    // The panel overlaps the icon's bottom 2 pixels.
    chooserPanel_->move(icon.left(), icon.bottom() + 1 - 2);
    chooserPanel_->show();
    chooserPanel_->raise();
}

void PictureStrip::on_chooser_activated() {
    // A separator row chooses nothing and leaves the chooser open.
    if (chooser_->shows_separator()) return;
    const int position = currentRow();
    dismiss_animation_chooser();
    if (position >= 0) emit animation_chosen(position, chooser_->chosen_code());
}

void PictureStrip::dismiss_animation_chooser() {
    // The chooser stays hidden until the selection changes or the strip scrolls.
    chooserDismissed_ = true;
    chooserPanel_->hide();
    setFocus();
}

QLabel* PictureStrip::badge(int position) {
    // Badge labels are made when first needed, up to `position`, and are kept hidden for reuse.
    while (static_cast<int>(badges_.size()) <= position) {
        auto* label = new QLabel(tr("文字"), viewport());
        label->setAccessibleName(tr("文字"));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setStyleSheet(QStringLiteral("QLabel { color: white; background: black; }"));
        label->resize(BADGE_SIZE);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        badges_.push_back(label);
    }
    return badges_[position];
}

QLabel* PictureStrip::shown_badge(int position) const {
    if (position < 0 || position >= static_cast<int>(badges_.size())) return nullptr;
    return badges_[position]->isVisible() ? badges_[position] : nullptr;
}

void PictureStrip::refresh_caption_badges() {
    // The item under viewport point (1, 80) is taken as the first visible picture. With first 5,
    // badges show on 5 through 16. When no item is there, every position with a location gets a
    // badge.
    const QModelIndex firstVisible = indexAt(QPoint(1, 80));
    const int first = firstVisible.isValid() ? firstVisible.row() : -1;
    // All badges are hidden first, so a picture that lost its caption also loses its badge.
    for (int position = 0; position < static_cast<int>(badges_.size()); ++position) badges_[position]->hide();
    for (int position = 0; position < count() && position < static_cast<int>(badgeLocations_.size()); ++position) {
        const int location = badgeLocations_[position];
        const bool inWindow = first < 0 || (position >= first && position <= first + BADGE_WINDOW);
        if (location == NO_BADGE || !inWindow) continue;
        QLabel* label = badge(position);
        label->move(badge_corner(icon_rect(position), location));
        label->show();
        label->raise();
    }
}

void PictureStrip::refresh_tips_picture() {
    // A fixed spot: with a 17-pixel scroll bar it sits at (341, 74).
    tips_->setGeometry(QRect(QPoint(341, (scrollBarHeight_ + 131) / 2), TIPS_SIZE));
    tips_->setVisible(count() == 0);
}

void PictureStrip::dragEnterEvent(QDragEnterEvent* event) {
    if (may_hold_files(event->mimeData())) event->acceptProposedAction();
}

void PictureStrip::dragMoveEvent(QDragMoveEvent* event) {
    if (may_hold_files(event->mimeData())) event->acceptProposedAction();
}

void PictureStrip::dropEvent(QDropEvent* event) {
    const QStringList paths = dropped_local_files(event->mimeData());
    // The drop is accepted even when it held no local files; only a non-empty list is passed on.
    event->acceptProposedAction();
    if (!paths.isEmpty()) emit files_dropped(paths);
}

void PictureStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class runs first, so the selection read afterwards is the one the click left; -1
    // means nothing is selected.
    QListWidget::mouseDoubleClickEvent(event);
    const std::vector<int> selected = selected_positions();
    emit double_clicked(selected.empty() ? -1 : selected.front());
}

// No menu is shown here; the receiver gets the click's screen position.
void PictureStrip::contextMenuEvent(QContextMenuEvent* event) { emit context_menu_requested(event->globalPos()); }

void PictureStrip::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Regaining the focus brings the chooser back if the selection allows it.
    place_animation_chooser();
}

void PictureStrip::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    // The chooser keeps itself shown while it has the focus.
    if (!chooser_->hasFocus() && !chooser_->view()->isVisible()) chooserPanel_->hide();
}

void PictureStrip::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    // A resize changes which pictures are visible, so the badges are placed again.
    refresh_caption_badges();
}

}  // namespace corvane::ui
