/*
 * Runs the video command. generate checks the album with prepare_video, asks for the output path,
 * starts the job with start_video and then blocks in followJob until the job ends. The nested
 * Observer is called on the job's threads and re-emits each call as a signal queued to this
 * object, so picture_started, picture_failed and job_finished run on the window's thread.
 * job_finished waits for and frees the job, records outcome_ and emits video_ended, which ends the
 * default followJob's local loop. abandoned_, set by abandon, suppresses both the failure message
 * and the offer to view.
 */
#include "ui/generate_command.h"

#include <ctime>

#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>

#include "engine/error_report.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/preflight_refusal.h"
#include "ui/window_groups.h"

namespace corvane::ui {

// Turns the job's calls, made on its threads, into signals queued to the window.
class GenerateCommand::Observer : public QObject, public VideoRunObserver {
    Q_OBJECT
public:
    // The base URL is copied once, so later preference changes do not reach reports from this
    // observer.
    explicit Observer(std::string serviceBaseUrl) : serviceBaseUrl_(std::move(serviceBaseUrl)) {}
    void picture_started(int n, int pictureLimit) override { emit started(n, pictureLimit); }
    void job_done(const std::string&) override { emit ended(VideoOutcome::Done, QString()); }
    void job_stopped(const std::string&, bool) override { emit ended(VideoOutcome::Stopped, QString()); }
    void job_failed(const std::string& message) override {
        emit ended(VideoOutcome::Failed, QString::fromStdString(message));
    }
    void picture_problem(const ImageItem&, const Error& problem) override {
        emit picture_failed(QString::fromStdString(problem.message));
    }
    // From the job's threads; the report is sent in the background.
    void problem_reported(const std::string& tag, const std::string& text) override {
        // This runs directly on the job's thread, not through a queued signal.
        report_error(serviceBaseUrl_, tag, text);
    }

signals:
    void started(int n, int total);
    void ended(corvane::ui::VideoOutcome outcome, const QString& message);
    void picture_failed(const QString& line);

private:
    std::string serviceBaseUrl_;
};

GenerateCommand::GenerateCommand(MainWindow& window, DesktopState& state)
    : QObject(&window),
      window_(window),
      state_(state),
      observer_(std::make_unique<Observer>(state.preferences.serviceBaseUrl)) {
    // Queued explicitly because these signals are emitted on the job's threads; the slots run
    // later from the window's event loop.
    connect(observer_.get(), &Observer::started, this, &GenerateCommand::picture_started, Qt::QueuedConnection);
    connect(observer_.get(), &Observer::ended, this, &GenerateCommand::job_finished, Qt::QueuedConnection);
    connect(observer_.get(), &Observer::picture_failed, this, &GenerateCommand::picture_failed, Qt::QueuedConnection);
    connect(window.tools().generate, &QAction::triggered, this, &GenerateCommand::generate);
    connect(window.outputGroup()->generate, &QPushButton::clicked, this, &GenerateCommand::generate);
    // The default follower disables the main window and runs a local loop until video_ended. It
    // skips the loop when outcome_ is already set, because an end handled before exec would never
    // quit it.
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

void GenerateCommand::generate() {
    // Besides an empty album, this refuses a second start while job_ exists, for example a trigger
    // arriving while followJob's loop runs.
    if (job_ || state_.album.pictures.empty()) return;
    const Preflight checked = prepare_video(state_.album, std::time(nullptr));
    if (!checked.passed()) {
        // The first handler puts the focus on the size control, the second lets the music list
        // select the refused row.
        show_preflight_refusal(&window_, checked,
                               {[this] { window_.outputGroup()->size->setFocus(); }, selectMusicRow});
        return;
    }
    // Without an asker no path can be chosen, so no job starts.
    if (!askVideoPath) return;
    std::optional<std::string> chosen = askVideoPath(QString::fromStdString(checked.plan.proposedName));
    if (!chosen) return;

    outputPath_ = video_file_path(*chosen);
    // Cleared before the start so that the outcome and abandonment of a previous run do not count
    // for this one.
    outcome_.reset();
    abandoned_ = false;
    // The observer is passed by reference; it is owned by this command and outlives the job it
    // serves.
    Result<std::unique_ptr<VideoRun>> started = start_video(state_, checked.plan, outputPath_, *observer_);
    if (!started) {
        show_message(&window_, {notice_title(), QString::fromStdString(started.message()),
                                QMessageBox::Critical, QMessageBox::Ok});
        return;
    }
    job_ = std::move(*started);
    followJob(checked.plan.pictureLimit);
    if (!outcome_) return;  // the follower gave up early; the end still arrives
    // Only a finished, not abandoned run is offered for viewing; a stopped or failed one is not.
    if (*outcome_ == VideoOutcome::Done && !abandoned_) offerToView(outputPath_);
}

void GenerateCommand::stop() {
    if (job_) job_->request_stop();
}

void GenerateCommand::abandon() {
    if (!job_) return;
    // Set before the abandon call, so that job_finished shows no failure and generate offers
    // nothing.
    abandoned_ = true;
    VideoRun::abandon_all();
}

void GenerateCommand::job_finished(VideoOutcome outcome, const QString& message) {
    // Here, on the window's thread, the job's threads have reported their
    // last word; waiting for them and freeing the job is safe.
    if (job_) {
        // The job is waited for before it is freed.
        job_->wait();
        job_.reset();
    }
    outcome_ = outcome;
    emit video_ended(outcome);
    // A failure is shown only when it carries a message and the run was not abandoned.
    if (outcome == VideoOutcome::Failed && !message.isEmpty() && !abandoned_) show_error(&window_, message);
}

}  // namespace corvane::ui

#include "generate_command.moc"
