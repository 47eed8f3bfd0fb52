#include "ui/generate_command.h"

#include <ctime>

#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>

#include "engine/error_report.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/window_groups.h"

namespace corvane::ui {

// Turns the job's calls, made on its threads, into signals queued to the window.
class GenerateCommand::Observer : public QObject, public VideoJobObserver {
    Q_OBJECT
public:
    explicit Observer(std::string serviceBaseUrl) : serviceBaseUrl_(std::move(serviceBaseUrl)) {}
    void picture_started(int n, int pictureLimit) override { emit started(n, pictureLimit); }
    void job_done(const std::string&) override { emit ended(VideoOutcome::Done, QString()); }
    void job_stopped(const std::string&, bool) override { emit ended(VideoOutcome::Stopped, QString()); }
    void job_failed(const std::string& message) override {
        emit ended(VideoOutcome::Failed, QString::fromStdString(message));
    }
    // From the job's threads; the report is sent in the background.
    void problem_reported(const std::string& tag, const std::string& text) override {
        report_error(serviceBaseUrl_, tag, text);
    }

signals:
    void started(int n, int total);
    void ended(corvane::ui::VideoOutcome outcome, const QString& message);

private:
    std::string serviceBaseUrl_;
};

GenerateCommand::GenerateCommand(MainWindow& window, DesktopState& state)
    : QObject(&window), window_(window), state_(state), observer_(std::make_unique<Observer>(state.serviceBaseUrl)) {
    connect(observer_.get(), &Observer::started, this, &GenerateCommand::picture_started, Qt::QueuedConnection);
    connect(observer_.get(), &Observer::ended, this, &GenerateCommand::job_finished, Qt::QueuedConnection);
    connect(window.tools().generate, &QAction::triggered, this, &GenerateCommand::generate);
    connect(window.outputGroup()->generate, &QPushButton::clicked, this, &GenerateCommand::generate);
    followJob = [this](int) {
        QEventLoop loop;
        connect(this, &GenerateCommand::video_ended, &loop, &QEventLoop::quit);
        window_.setEnabled(false);
        if (!outcome_) loop.exec();
        window_.setEnabled(true);
    };
}

GenerateCommand::~GenerateCommand() {
    // A job still running when the window goes is stopped and waited for.
    if (job_) job_->request_stop();
    job_.reset();
}

bool GenerateCommand::preflight(int& mp3SampleRate) {
    const ProjectSettings& settings = state_.album.settings;
    if (settings.videoSizeIndex == 0) {
        show_warning(&window_, QString::fromUtf8(NO_VIDEO_SIZE));
        window_.outputGroup()->size->setFocus();
        return false;
    }
    std::optional<PreviewLogo> unused;
    if (Status logo = logo_check(settings, false, unused); !logo) {
        show_message(&window_, {QString::fromUtf8(logo_message_caption(logo.kind())),
                                QString::fromStdString(logo.message()), QMessageBox::Warning, QMessageBox::Ok});
        return false;
    }
    MusicCheck music = check_music(settings.bgsound, state_.album.music);
    if (!music.passed) {
        show_warning(&window_, QString::fromStdString(music.message));
        if (music.row >= 0) selectMusicRow(music.row);
        return false;
    }
    mp3SampleRate = music.mp3SampleRate;
    return true;
}

void GenerateCommand::generate() {
    if (job_ || state_.album.pictures.empty()) return;
    int mp3SampleRate = NO_SAMPLE_RATE;
    if (!preflight(mp3SampleRate)) return;
    const std::string proposed =
        proposed_video_name(state_.album.settings.defaultNameMode, state_.album.pictures, std::time(nullptr));
    Result<LoopCount> extent = stream_extent(state_.album);
    if (!extent) {
        show_error(&window_, QString::fromStdString(extent.message()));
        return;
    }
    if (!askVideoPath) return;
    std::optional<std::string> chosen = askVideoPath(QString::fromStdString(proposed));
    if (!chosen) return;

    jobAlbum_ = std::make_unique<Album>(state_.album);
    VideoJobSpec spec;
    spec.album = jobAlbum_.get();
    spec.fonts = &state_.fonts;
    spec.ffmpegPath = state_.ffmpegPath;
    spec.tempDir = state_.tempDir;
    spec.outputPath = video_output_path(*chosen);
    spec.pictureLimit = extent->pictures;
    spec.durationText = format_duration_ms(extent->seconds);
    spec.mp3SampleRate = mp3SampleRate;
    outputPath_ = spec.outputPath;
    outcome_.reset();
    Result<std::unique_ptr<VideoJob>> started = VideoJob::start(std::move(spec), *observer_, state_.encoderMode);
    if (!started) {
        jobAlbum_.reset();
        show_message(&window_, {QStringLiteral("提示"), QString::fromStdString(started.message()),
                                QMessageBox::Critical, QMessageBox::Ok});
        return;
    }
    job_ = std::move(*started);
    followJob(extent->pictures);
    if (!outcome_) return;  // the follower gave up early; the end still arrives
    if (*outcome_ == VideoOutcome::Done) offerToView(outputPath_);
}

void GenerateCommand::stop() {
    if (job_) job_->request_stop();
}

void GenerateCommand::job_finished(VideoOutcome outcome, const QString& message) {
    // Here, on the window's thread, the job's threads have reported their
    // last word; waiting for them and freeing the job is safe.
    if (job_) {
        job_->wait();
        job_.reset();
    }
    jobAlbum_.reset();
    outcome_ = outcome;
    emit video_ended(outcome);
    if (outcome == VideoOutcome::Failed && !message.isEmpty()) show_error(&window_, message);
}

}  // namespace corvane::ui

#include "generate_command.moc"
