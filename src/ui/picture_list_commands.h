#pragma once
// The commands on the album's picture list and the strip that shows it:
// adding pictures (dialog, dropped files, imports) with their icons made off
// the GUI thread, removing, moving, shuffling, animations and caption
// arrangements. Each command changes the album through the engine and then
// brings the strip in step; the owner hears what it must refresh.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>

#include <QObject>
#include <QStringList>

#include "engine/picture_list.h"

namespace corvane::ui {

class PictureLoader;
class PictureStrip;

// What the commands work on; all of it outlives them.
struct PictureListContext {
    Album* album = nullptr;
    const FontTable* fonts = nullptr;
    std::mt19937* random = nullptr;
    std::string* imageDir = nullptr;  // remembered folder of the add-pictures dialog
    std::string siteAddress;          // named when a picture cannot be decoded
};

class PictureListCommands : public QObject {
    Q_OBJECT
public:
    PictureListCommands(PictureStrip* strip, PictureListContext context, QObject* parent = nullptr);
    ~PictureListCommands() override;

    PictureStrip* strip() const { return strip_; }

    // The pictures chosen in the multi-select dialog, in its order.
    void add_pictures_from_dialog();
    // Files dropped on the window: names that exist and end in a picture
    // extension, in the order given.
    void add_dropped_pictures(const QStringList& paths);
    // The one way pictures join the album: each file is recognised and gets
    // its icon on the loader's thread, then is appended in order. Stops with
    // the limit warning when the album is full.
    void add_pictures(const QStringList& paths, bool fromGif);
    // One file of an import that shows its own progress: added through the
    // same door, without the "加载图片" count in the status bar. Reports name
    // it by `shownAs` when given (the address it was downloaded from);
    // `settled` hears whether it joined the album, also when it was dropped.
    void add_imported_picture(const QString& path, bool fromGif, const QString& shownAs = {},
                              std::function<void(bool joined)> settled = {});
    bool loading() const;
    // The album's pictures plus the files still on their way into it: what
    // an import counts against the picture limit before it makes a file.
    int pictures_with_waiting() const;

    void remove_selected_pictures();
    void remove_all_pictures();
    void move_picture(bool left);
    void shuffle_pictures();
    void randomise_animations();
    // The current picture's animation on every picture after the first.
    void apply_animation_to_all();
    void arrange_captions(CaptionArrangement arrangement);
    void set_picture_animation(int position, int code);

    // The tips picture when the list is empty, then the limit warning.
    void show_picture_limit();

    // The badges after the caption switch or a caption changed.
    void refresh_caption_badges();
    // Shows the album's pictures anew (after New or Open); their icons are
    // made off the GUI thread and appear as they are ready.
    void show_album();

signals:
    // The number of pictures changed: the commands that need pictures, the
    // tips picture and the count text follow it.
    void picture_count_changed(int count);
    // The pictures or their animations changed: the selection text, the
    // video length and the fitted pause follow.
    void list_changed();
    // A file could not join the album; the report is for the information window.
    void picture_failed(const QString& report);
    // Transient status text ("加载图片: 3 / 12").
    void status_text(const QString& text);

private:
    struct Waiting {
        bool fromGif = false;
        bool iconOnly = false;  // a picture already in the album waits for its icon
        bool quiet = false;     // its importer shows the progress
        QString shownAs;        // the name reports use; empty: the path
        std::function<void(bool joined)> settled;
    };

    void queue_pictures(const QStringList& paths, const Waiting& how);
    // Forgets the waiting files (all, or only those on their way into the album).
    void drop_waiting(bool addingOnly);

    void on_loaded(std::uint64_t ticket, const QString& path, const QImage& thumbnail, const QString& report);
    void append_loaded(const QString& path, bool fromGif, const QImage& thumbnail);
    void stop_adding();
    void finish_adding();
    void after_removal();
    Album& album() const { return *context_.album; }
    int picture_count() const { return static_cast<int>(context_.album->pictures.size()); }

    PictureStrip* strip_;
    PictureListContext context_;
    PictureLoader* loader_;
    std::unordered_map<std::uint64_t, Waiting> waiting_;
    std::uint64_t lastTicket_ = 0;
    int batchDone_ = 0;
    int batchTotal_ = 0;
    bool busyCursor_ = false;
};

}  // namespace corvane::ui
