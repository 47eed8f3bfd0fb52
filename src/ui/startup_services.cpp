/*
 * Runs the start-up request and the music-library task in the background and brings the start-up
 * reply back to the GUI thread through a mailbox that the reply callback locks. A reply waits in
 * pending_ and is applied only when the busy hook is false and no modal window is open, checked
 * again every 500 ms by a single-shot timer. Applying changes the settings, announces the effects,
 * then adjusts margins, the product import and any update offer or forced exit.
 */
#include "ui/startup_services.h"

#include <cstdio>
#include <mutex>

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

#include "ui/message_box.h"

namespace corvane::ui {

namespace {

constexpr int IDLE_CHECK_MS = 500;

}  // namespace

// Shared by this object and the task's callback; `owner` is read and cleared only under `lock`, so
// the callback never posts to a destroyed object.
struct StartupServices::Mailbox {
    std::mutex lock;
    StartupServices* owner = nullptr;
};

StartupServices::StartupServices(QWidget* window, ServiceSettings& settings, std::string serviceBaseUrl,
                                 std::string sid, StartupServiceHooks hooks)
    : QObject(window),
      window_(window),
      settings_(settings),
      serviceBaseUrl_(std::move(serviceBaseUrl)),
      sid_(std::move(sid)),
      hooks_(std::move(hooks)),
      retry_(new QTimer(this)),
      mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->owner = this;
    retry_->setSingleShot(true);
    retry_->setInterval(IDLE_CHECK_MS);
    connect(retry_, &QTimer::timeout, this, &StartupServices::apply_when_idle);
}

// Once cleared under the lock, a callback that runs later finds no owner and posts nothing.
StartupServices::~StartupServices() {
    std::lock_guard guard(mailbox_->lock);
    mailbox_->owner = nullptr;
}

void StartupServices::start(const std::string& musicDir) {
    // The callback holds its own reference to the mailbox, so the mailbox outlives this object if
    // the task answers late.
    const Status startup = start_startup_task(serviceBaseUrl_, sid_, [mailbox = mailbox_](StartupReply reply) {
        // On the task's thread: the owner is posted to only while it exists;
        // a call posted to it is dropped if it goes before the call runs.
        std::lock_guard guard(mailbox->lock);
        if (StartupServices* owner = mailbox->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, reply = std::move(reply)] { owner->receive(reply); }, Qt::QueuedConnection);
        }
    });
    const Status music = start_music_library_task(serviceBaseUrl_, musicDir);
    // Both tasks work unseen in the background: one that cannot start is only logged.
    for (const Status* started : {&startup, &music})
        if (!*started) std::fprintf(stderr, "corvane: %s\n", started->message().c_str());
}

void StartupServices::receive(StartupReply reply) {
    // A newer reply replaces one still waiting.
    pending_ = std::move(reply);
    apply_when_idle();
}

void StartupServices::apply_when_idle() {
    if (!pending_) return;
    // The single-shot timer is restarted on each busy check, so checks repeat every 500 ms until
    // the reply is applied.
    if (hooks_.busy() || QApplication::activeModalWidget() != nullptr) {
        retry_->start();
        return;
    }
    // The reply is taken out before applying, so a reply that arrives during the modal update
    // question waits as a new pending one.
    StartupReply reply = std::move(*pending_);
    pending_.reset();
    StartupEffects effects = apply_startup_reply(reply, settings_, hooks_.currentMargins());
    emit applied(effects);
    act_on(effects);
}

void StartupServices::act_on(const StartupEffects& effects) {
    if (effects.currentMarginsChanged) hooks_.marginsChanged();
    if (effects.hideProductImport) hooks_.hideProductImport();
    const std::string updatePage = update_page_address(serviceBaseUrl_);
    switch (effects.update) {
        case UpdateNotice::None:
            break;
        case UpdateNotice::Offered:
            if (ask_yes_no(window_, question_title(), QString::fromUtf8(translated(UPDATE_OFFER_TEXT))) == Answer::Yes) {
                hooks_.openPage(updatePage);
            }
            break;
        // exitWithSaveQuestion returns when the user cancels the save question, and the program
        // then goes on running.
        case UpdateNotice::Required:
            show_notice(window_, QString::fromUtf8(translated(UPDATE_REQUIRED_TEXT)));
            hooks_.openPage(updatePage);
            hooks_.exitWithSaveQuestion();
            break;
    }
}

}  // namespace corvane::ui
