/*
 * Turns SIGTERM, SIGHUP and SIGINT into Qt signals and keeps the unsaved album aside on a timer.
 * TerminationSignals catches the three through a SignalPipe. A socket notifier watches the pipe's
 * read end, and each readable event drains every pending signal as `received`. end_by_signal ends
 * the process the way the uncaught signal would. RecoveryKeeper calls keep_now every INTERVAL from
 * construction on.
 */
#include "ui/unplanned_exit.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <QSocketNotifier>
#include <QTimer>

namespace corvane::ui {

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // If catching fails, pipe_ and notifier_ stay null and read_signals is never connected, so it
    // never touches the missing pipe.
    Result<std::unique_ptr<SignalPipe>> pipe = SignalPipe::catch_signals({SIGTERM, SIGHUP, SIGINT});
    if (!pipe) {
        // The signals keep their usual effect: the program ends without keeping anything.
        std::fprintf(stderr, "corvane: %s\n", pipe.message().c_str());
        return;
    }
    pipe_ = std::move(pipe).value();
    notifier_ = new QSocketNotifier(pipe_->read_fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::read_signals);
}

TerminationSignals::~TerminationSignals() {
    delete notifier_;  // before the pipe it watches closes
}

void TerminationSignals::read_signals() {
    while (std::optional<int> signal = pipe_->next_signal()) emit received(*signal);
}

void end_by_signal(int signal) {
    // The default action is restored and the signal unblocked before raising. If the signal were
    // still blocked, raise would only leave it pending, and the process would fall through to
    // _exit.
    struct sigaction usual{};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // a signal whose usual effect is not to end (none of ours)
}

RecoveryKeeper::RecoveryKeeper(const DesktopState& state, QObject* parent)
    : QObject(parent), state_(state), file_(recovery_folder(state.paths)), timer_(new QTimer(this)) {
    timer_->setInterval(INTERVAL);
    connect(timer_, &QTimer::timeout, this, &RecoveryKeeper::keep_now);
    timer_->start();
}

void RecoveryKeeper::keep_now() {
    if (Status kept = file_.keep(state_); !kept)
        std::fprintf(stderr, "corvane: the unsaved album could not be kept aside: %s\n", kept.message().c_str());
}

}  // namespace corvane::ui
