/*
 * Paints the preview window and drives one preview run at a time. PreviewWindow keeps the picture
 * to show, and whether it is the end picture, under a mutex, because show_frame and the other show
 * calls can come from threads other than its own. Painting then happens after a queued update.
 * PreviewCommand checks the album, starts a run with the window as its output and a RunObserver as
 * its listener, and numbers each run so that an end arriving from an earlier run is ignored.
 * Closing the window closes the run. A click on the end picture starts a replay that reuses the
 * last plan without a new preflight.
 */
#include "ui/preview_window.h"

#include <chrono>
#include <ctime>
#include <thread>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "ui/message_box.h"
#include "ui/music_list.h"
#include "ui/preflight_refusal.h"

namespace corvane::ui {

namespace {

// preview_waiting_picture draws at fixed coordinates that assume this 264-pixel width.
constexpr QSize WAITING_SIZE{264, 150};
constexpr QSize END_SIZE{264, 118};
// On a first show the window is sized to 85% of its screen each way, for example 1632 x 918 on a
// 1920 x 1080 screen, and centred before it is maximised.
constexpr double PREVIEW_SCREEN_SHARE = 0.85;

QImage white_picture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

QFont sized_font(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QRect as_qrect(const PreviewRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

// Draws a buffering notice and a hint to choose a smaller video size. Below them is a sketch of
// the output group with its size list circled in red.
QImage preview_waiting_picture() {
    QImage picture = white_picture(WAITING_SIZE);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(sized_font(16, true));
    p.setPen(QColor(0x00, 0x00, 0xff));
    p.drawText(QRect(0, 10, 264, 24), Qt::AlignCenter, PreviewWindow::tr("数据正在缓冲..."));
    p.setFont(sized_font(12));
    p.setPen(Qt::black);
    p.drawText(QRect(0, 42, 264, 18), Qt::AlignCenter, PreviewWindow::tr("提示：视频尺寸设置小一点，预览更流畅。"));

    // A small drawing of the output group with its size list, where the hint points.
    const QRect group(12, 76, 240, 62);
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    p.drawRect(group.adjusted(0, 6, 0, 0));
    // The white fill behind the group title cuts a gap in the frame's top line, as a group box
    // title does.
    p.fillRect(QRect(20, 76, 76, 13), Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRect(22, 76, 80, 13), Qt::AlignLeft | Qt::AlignVCenter, PreviewWindow::tr("视频输出设置"));
    p.drawText(QRect(22, 102, 64, 20), Qt::AlignLeft | Qt::AlignVCenter, PreviewWindow::tr("视频尺寸："));
    const QRect list(86, 102, 146, 20);
    p.fillRect(list, Qt::white);
    p.setPen(QColor(0x7a, 0x7a, 0x7a));
    p.drawRect(list.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(list.adjusted(4, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("640x480"));
    // The list's drop-down arrow: a downward triangle 8 pixels wide near the list's right end.
    const QPolygon arrow({QPoint(list.right() - 13, 109), QPoint(list.right() - 5, 109), QPoint(list.right() - 9, 114)});
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.setPen(QPen(QColor(0xff, 0x00, 0x00), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(list.adjusted(-6, -5, 6, 5));
    return picture;
}

QImage preview_end_picture() {
    QImage picture = white_picture(END_SIZE);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(sized_font(48, true));
    p.setPen(Qt::black);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("end"));
    return picture;
}

// A 1 x 1 white picture, which paintEvent scales into the picture area like any frame.
QImage preview_blank_picture() { return white_picture({1, 1}); }

PreviewWindow::PreviewWindow(QWidget* owner)
    : QWidget(owner, Qt::Window),
      waiting_(preview_waiting_picture()),
      end_(preview_end_picture()),
      blank_(preview_blank_picture()) {
    setObjectName(QStringLiteral("Video_Preview"));
    setWindowTitle(tr(PREVIEW_WINDOW_TITLE));
    setAccessibleName(tr("预览"));
    // paintEvent fills the whole window with white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowModality(Qt::ApplicationModal);  // the main window waits while the preview is up
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewWindow::show_for_preview() {
    // The window is placed and sized only when it is hidden, that is, on the first show of each
    // preview; a replay in the open window is just raised and focused.
    if (isHidden()) {
        const QScreen* screen = (parentWidget() ? parentWidget()->screen() : nullptr);
        // Falls back to the primary screen when there is no parent, or when the parent reports no
        // screen.
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QRect area = screen->geometry();
        const QSize size(static_cast<int>(area.width() * PREVIEW_SCREEN_SHARE),
                         static_cast<int>(area.height() * PREVIEW_SCREEN_SHARE));
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        showMaximized();
    }
    raise();
    activateWindow();
    setFocus();
}

QImage PreviewWindow::current_picture() const {
    std::lock_guard lock(pictureMutex_);
    return picture_;
}

bool PreviewWindow::end_shown() const {
    std::lock_guard lock(pictureMutex_);
    return endShown_;
}

// The picture and the end flag change together under the lock. The update is queued, so a thread
// other than the window's can call this, and the painting happens later on the window's thread.
void PreviewWindow::set_picture(QImage picture, bool endPicture) {
    {
        std::lock_guard lock(pictureMutex_);
        picture_ = std::move(picture);
        endShown_ = endPicture;
    }
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

// Returns the milliseconds spent decoding and handing over the frame. A JPEG that fails to decode
// leaves the previous picture shown, but its time is still reported.
int PreviewWindow::show_frame(std::span<const std::uint8_t> jpeg) {
    QElapsedTimer clock;
    clock.start();
    QImage frame;
    if (frame.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG")) set_picture(std::move(frame));
    return static_cast<int>(clock.elapsed());
}

void PreviewWindow::show_waiting() { set_picture(waiting_); }

void PreviewWindow::show_blank() { set_picture(blank_); }

void PreviewWindow::show_end() { set_picture(end_, true); }

void PreviewWindow::sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The lock is held through the drawing, so a frame that arrives meanwhile cannot replace
    // picture_ during the paint. With a null picture the window stays white.
    std::lock_guard lock(pictureMutex_);
    if (picture_.isNull()) return;
    const PreviewRect place = preview_picture_rect(width(), height(), picture_.width(), picture_.height());
    // Frames are drawn over a black frame rectangle; the end picture is not.
    if (!endShown_) painter.fillRect(as_qrect(preview_frame_rect(place)), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(as_qrect(place), picture_);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewWindow::mousePressEvent(QMouseEvent* event) {
    // A click starts a replay only while the end picture is showing.
    if (event->button() == Qt::LeftButton && end_shown()) emit replay_requested();
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    // Clearing the picture and the end flag means the next preview does not show the old frame,
    // and does not take a click as a replay.
    event->accept();  // hidden, not destroyed: the window serves every preview
    {
        std::lock_guard lock(pictureMutex_);
        picture_ = QImage();
        endShown_ = false;
    }
    emit closed();
}

// Hears one run on its producer thread and hands its end to the window's thread.
class PreviewCommand::RunObserver final : public PreviewObserver {
public:
    RunObserver(PreviewCommand& command, std::uint64_t number) : command_(command), number_(number) {}
    // The message is copied into a QString, so the queued lambda owns it and reportProblem runs on
    // the command's thread.
    void picture_problem(const ImageItem&, const Error& problem) override {
        QMetaObject::invokeMethod(
            &command_, [command = &command_, line = QString::fromStdString(problem.message)] { command->reportProblem(line); },
            Qt::QueuedConnection);
    }
    // The run number travels with the end, so end_run can drop the ends of runs that a later run
    // replaced.
    void preview_ended(const PreviewEnd& end) override {
        QMetaObject::invokeMethod(
            &command_, [command = &command_, number = number_, end] { command->end_run(number, end); },
            Qt::QueuedConnection);
    }

private:
    PreviewCommand& command_;
    const std::uint64_t number_;
};

PreviewCommand::PreviewCommand(QWidget* owner, Album& album, const FontTable& fonts, MusicListView& music,
                               int processors)
    : QObject(owner),
      owner_(owner),
      album_(album),
      fonts_(fonts),
      music_(music),
      waits_(preview_waits(processors)),
      window_(new PreviewWindow(owner)) {
    // The window asks the music desk directly whether music is playing. Its music requests go
    // queued to the music list.
    window_->musicPlaying = [desk = &music.desk()] { return desk->preview_music_playing(); };
    connect(window_, &PreviewWindow::music_start_requested, &music_, &MusicListView::preview_music_play,
            Qt::QueuedConnection);
    connect(window_, &PreviewWindow::music_pause_requested, &music_, &MusicListView::preview_music_pause,
            Qt::QueuedConnection);
    connect(window_, &PreviewWindow::music_resume_requested, &music_, &MusicListView::preview_music_resume,
            Qt::QueuedConnection);
    connect(window_, &PreviewWindow::music_stop_requested, &music_, &MusicListView::preview_music_stop,
            Qt::QueuedConnection);
    connect(window_, &PreviewWindow::replay_requested, this, &PreviewCommand::start);
    connect(window_, &PreviewWindow::closed, this, [this] {
        // Closing the preview closes the current run, if there is one.
        if (run_) run_->close();
    });
}

// The run closes and waits for its threads before the observer goes.
PreviewCommand::~PreviewCommand() { run_.reset(); }

bool PreviewCommand::preflight() {
    // Checks the album against the current time. On success the plan is kept for this run and for
    // any replays.
    const Preflight checked = prepare_video(album_, std::time(nullptr));
    if (!checked.passed()) {
        show_preflight_refusal(owner_, checked,
                               {focusVideoSizeList, [this](int row) { music_.show_refused_row(row); }});
        return false;
    }
    plan_ = checked.plan;
    return true;
}

void PreviewCommand::start() {
    // A start that comes while a run is playing is ignored.
    if (playing()) return;
    // A visible window means a replay from the end picture: the stored plan is reused and no
    // preflight runs.
    const bool replay = window_->isVisible();
    if (!replay && !preflight()) return;
    music_.stop_audition();
    music_.preview_started();
    // The preview command stays disabled until the run fails to start or ends.
    enablePreviewCommand(false);

    // A replay may come before the end of the run before it has arrived: that
    // run's threads are done or about to be, and its end is no longer told.
    run_.reset();
    // Each run gets a new number and a new observer. Resetting run_ first lets the old run finish
    // before its observer is destroyed.
    observer_ = std::make_unique<RunObserver>(*this, ++runNumber_);
    window_->show_waiting();
    Result<std::unique_ptr<PreviewRun>> started = start_preview(album_, fonts_, plan_, *window_, *observer_, waits_);
    if (!started) {
        music_.preview_ended();
        // The command is enabled again only if there are pictures to preview.
        enablePreviewCommand(!album_.pictures.empty());
        show_error(owner_, QString::fromStdString(started.message()));
        return;
    }
    run_ = std::move(started).value();
    // The window is shown only after a successful start; on a replay it is already up and is only
    // raised.
    window_->show_for_preview();
}

void PreviewCommand::end_run(std::uint64_t number, const PreviewEnd& end) {
    // Ends from earlier runs are dropped: after a replay makes run 3, a late end tagged 2 does
    // nothing.
    if (number != runNumber_) return;
    run_.reset();
    run_ended(end);
}

void PreviewCommand::run_ended(const PreviewEnd& end) {
    music_.preview_ended();
    enablePreviewCommand(!album_.pictures.empty());
    // A stopped run is not an error; any other failure closes the window and reports the message.
    // Skipped frames are reported even after a successful run.
    if (!end.outcome && end.outcome.kind() != ErrorKind::Stopped) {
        window_->close();
        reportProblem(QString::fromStdString(end.outcome.message()));
    }
    if (end.framesSkipped > 0)
        show_error(owner_, QString::fromStdString(preview_skipped_frames_message(end.framesSkipped)));
}

}  // namespace corvane::ui
