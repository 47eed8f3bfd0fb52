#pragma once
// The start-up service tasks as the desktop program runs them: both start on
// their own threads; the start-up reply comes back to the GUI thread and is
// applied there, once no video job, preview or dialog is using the settings
// it changes. A required update leaves through the ordinary exit, so the
// save question comes first and no work is lost.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "engine/service_tasks.h"

class QTimer;
class QWidget;

namespace corvane::ui {

struct StartupServiceHooks {
    // A video job or the preview is reading the album now.
    std::function<bool()> busy = [] { return false; };
    // The album's caption margins (bottom, top, right, left, bottom-centre).
    std::function<std::array<float, 5>&()> currentMargins;
    // The album's margins took the service's values.
    std::function<void()> marginsChanged = [] {};
    std::function<void()> hideProductImport = [] {};
    std::function<void(const std::string& address)> openPage = [](const std::string&) {};
    // The ordinary exit with its save question; returns when the user cancelled it.
    std::function<void()> exitWithSaveQuestion = [] {};
};

class StartupServices : public QObject {
    Q_OBJECT
public:
    StartupServices(QWidget* window, ServiceSettings& settings, std::string serviceBaseUrl, std::string sid,
                    StartupServiceHooks hooks);
    ~StartupServices() override;

    // Starts the start-up request and the music-library task (into `musicDir`).
    void start(const std::string& musicDir);

    // A reply, on the GUI thread: applied now, or as soon as nothing is using what it changes.
    void receive(StartupReply reply);
    bool pending() const { return pending_.has_value(); }

signals:
    void applied(const StartupEffects& effects);

private:
    void apply_when_idle();
    void act_on(const StartupEffects& effects);

    QWidget* window_;
    ServiceSettings& settings_;
    std::string serviceBaseUrl_;
    std::string sid_;
    StartupServiceHooks hooks_;
    std::optional<StartupReply> pending_;
    QTimer* retry_;
    // Where the start-up task posts its reply; emptied when this object goes.
    struct Mailbox;
    std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace corvane::ui
