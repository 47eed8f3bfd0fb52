#pragma once
// Ends the desktop program did not choose: SIGTERM, SIGHUP and SIGINT (what a
// logout, a closed terminal or Ctrl-C sends) and the end of the desktop
// session. The signals reach the window's thread as Qt signals through a
// pipe, so that all the work happens there and none inside a handler. While
// the album has unsaved changes it is kept in a recovery file, every few
// minutes and once more at such an end.
#include <chrono>
#include <memory>

#include <QObject>

#include "engine/recovery.h"
#include "support/signal_pipe.h"
#include "ui/desktop_state.h"

class QSocketNotifier;
class QTimer;

namespace corvane::ui {

// SIGTERM, SIGHUP and SIGINT, caught for as long as it lives (one at a time).
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signal);

private:
    void read_signals();

    std::unique_ptr<SignalPipe> pipe_;
    QSocketNotifier* notifier_ = nullptr;
};

// Ends the process by `signal` as if it had not been caught.
[[noreturn]] void end_by_signal(int signal);

// Keeps the album's unsaved changes in the recovery file.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes INTERVAL{3};

    RecoveryKeeper(const DesktopState& state, QObject* parent);

    // Writes the album now when it has unsaved changes, else removes the file.
    void keep_now();
    // Removes the file: the program ends as the user asked.
    void discard() { file_.discard(); }
    const std::string& path() const { return file_.path(); }

private:
    const DesktopState& state_;
    RecoveryFile file_;
    QTimer* timer_;
};

}  // namespace corvane::ui
