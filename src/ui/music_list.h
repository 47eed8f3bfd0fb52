#pragma once
// The music group's list and its three buttons over the engine's music desk:
// "添加" (a multi-selection dialog in the music folder), "删除", "试听" with its
// "停止" state, double clicks, the end of an audition, the preview's music,
// and the music check before a video or a preview.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "engine/music_desk.h"

namespace corvane::ui {

class BgsoundGroup;

inline constexpr const char* AUDITION_TEXT = QT_TRANSLATE_NOOP("MusicListView", "试听");
inline constexpr const char* AUDITION_STOP_TEXT = QT_TRANSLATE_NOOP("MusicListView", "停止");
inline constexpr const char* MUSIC_DIALOG_TITLE = QT_TRANSLATE_NOOP("MusicListView", "选择背景音乐");
inline constexpr const char* MUSIC_DIALOG_FILTER = QT_TRANSLATE_NOOP("MusicListView", "mp3音乐 (*.mp3)");

class MusicListView : public QObject {
    Q_OBJECT
public:
    MusicListView(BgsoundGroup& group, Album& album);
    ~MusicListView() override;

    MusicDesk& desk() { return *desk_; }
    // The folder the add dialog starts in; updated to where files were chosen.
    QString musicDir;
    // Asks for music files (tests answer it); empty when cancelled.
    std::function<QStringList()> askMusicFiles;

    // Rebuilds the rows from the album (after a project was opened or made new).
    void reload();
    // A music check refused the file of `row`: its row is selected and the focus goes to "添加".
    void show_refused_row(int row);
    bool auditioning() const { return desk_->auditioning(); }

public slots:
    void add_music();
    void remove_music();
    void toggle_audition();
    void stop_audition();

    // The preview's music, requested by the preview's player.
    void preview_started() { desk_->preview_started(); }
    void preview_ended() { desk_->preview_ended(); }
    void preview_music_play() { desk_->preview_music_play(); }
    void preview_music_pause() { desk_->preview_music_pause(); }
    void preview_music_resume() { desk_->preview_music_resume(); }
    void preview_music_stop() { desk_->preview_music_stop(); }

signals:
    // Files were added or removed: the audio length and the music switch's
    // consequences (the pause fit) are to be refreshed.
    void music_changed();

private:
    int selected_row() const;
    void select_row(int row);
    void refresh_row(int row);
    void show_audition_state();
    void audition_ended(int row);
    void double_clicked(int row);

    BgsoundGroup& group_;
    std::unique_ptr<MusicDesk> desk_;
};

}  // namespace corvane::ui
