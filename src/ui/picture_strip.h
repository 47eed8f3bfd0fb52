#pragma once
// The picture strip: one row of 144 x 144 thumbnails, 152 pixels apart, each
// labelled with its picture's animation, scrolling sideways; a "文字" badge
// over each thumbnail whose picture shows a caption, where the caption will
// appear; the in-place animation chooser under the one selected picture; and
// the tips picture while the strip is empty. Position i of the strip is
// position i of the album. The strip holds no album rule: it shows what its
// owner tells it and reports what the user does.
#include <vector>

#include <QListWidget>
#include <QPixmap>

class QLabel;

namespace corvane::ui {

class AnimationChoiceList;

inline constexpr int THUMBNAIL_SIDE = 144;
inline constexpr int ICON_SPACING = 152;  // thumbnail + 8 each way
inline constexpr int NO_BADGE = -1;

class PictureStrip : public QListWidget {
    Q_OBJECT
public:
    // `scrollBarHeight` places the tips picture in the middle of the strip.
    explicit PictureStrip(QWidget* parent = nullptr, int scrollBarHeight = 17);
    // The chooser outlives the strip's own part of the destruction; its last signals find no strip.
    ~PictureStrip() override;

    void append_item(const QString& label, const QPixmap& thumbnail, quint64 thumbnailTicket = 0);
    void remove_items(std::vector<int> positions);
    void clear_items();
    void set_label(int position, const QString& label);
    // The thumbnail that was waiting for `ticket`; false when no item waits for it.
    bool set_waiting_thumbnail(quint64 ticket, const QPixmap& thumbnail);
    // Thumbnails move with their pictures; labels stay with the positions.
    void swap_thumbnails(int p, int q);
    void reorder_thumbnails(const std::vector<int>& oldPositionOfNew);

    // For each position the caption position its badge marks, or NO_BADGE.
    void set_caption_badges(std::vector<int> locations);
    // The rows the animation chooser shows when dropped.
    void set_chooser_rows(int rows);

    std::vector<int> selected_positions() const;
    // The one selected picture, else the one with the focus mark, else -1.
    int current_picture() const;
    // Makes `position` the only selected and focused picture and scrolls to it.
    void select_only(int position);

    // Shown exactly when one picture is selected and focused and the strip or
    // the chooser has the keyboard focus; once used, not again until the
    // selection changes or the strip scrolls.
    void place_animation_chooser();
    AnimationChoiceList* animation_chooser() const { return chooser_; }
    QLabel* tips_picture() const { return tips_; }
    // The badge of a position when it is shown, else nullptr.
    QLabel* shown_badge(int position) const;

signals:
    // The user chose an animation for the picture at `position` in the chooser.
    void animation_chosen(int position, int code);
    void files_dropped(const QStringList& paths);
    void context_menu_requested(const QPoint& globalPos);
    // Double click on the strip: the first selected position, or -1.
    void double_clicked(int firstSelected);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect icon_rect(int position) const;
    QPoint badge_place(int position, int location) const;
    QLabel* badge(int position);
    void refresh_caption_badges();
    void refresh_tips_picture();
    void on_chooser_activated();
    // The chooser was used: it goes, and the strip takes the keyboard again.
    void dismiss_animation_chooser();

    int scrollBarHeight_;
    QLabel* tips_;
    QWidget* chooserPanel_;
    AnimationChoiceList* chooser_;
    bool chooserDismissed_ = false;
    std::vector<int> badgeLocations_;
    std::vector<QLabel*> badges_;  // made when first needed, one per position
};

}  // namespace corvane::ui
