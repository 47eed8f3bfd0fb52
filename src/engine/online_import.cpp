#include "engine/online_import.h"

#include "engine/detached_thread.h"
#include "net/product_import.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace corvane {

namespace {

using namespace std::chrono_literals;

inline constexpr auto LIST_DEADLINE = 60s;
inline constexpr auto PICTURE_DEADLINE = 120s;

}  // namespace

std::string import_progress_text(int number, int total) { return product_progress_text(number, total); }

// Shared by the handle and the thread: the observer is reached only under
// the lock, and only until the handle lets it go.
struct OnlineImport::State : ProductImportSink {
    std::mutex lock;
    OnlineImportObserver* observer = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<int> freePlaces{0};

    template <typename Call>
    void tell(Call call) {
        std::lock_guard guard(lock);
        if (observer != nullptr) call(*observer);
    }

    void status(const std::string& text) override {
        tell([&](OnlineImportObserver& o) { o.import_status(text); });
    }
    bool album_full() override { return freePlaces.load() <= 0; }
    void picture_ready(const std::string& path, int number, int total) override {
        --freePlaces;
        tell([&](OnlineImportObserver& o) { o.import_picture(path, number, total); });
    }
    void information(const std::string& text) override {
        tell([&](OnlineImportObserver& o) { o.import_information(text); });
    }
    bool stop_requested() override {
        if (stop.load()) return true;
        std::lock_guard guard(lock);
        return observer == nullptr;
    }
};

std::unique_ptr<OnlineImport> OnlineImport::start(OnlineImportParameters parameters, OnlineImportObserver& observer) {
    auto state = std::make_shared<State>();
    state->observer = &observer;
    state->freePlaces = parameters.freePlaces;
    bool started = start_detached([state, parameters = std::move(parameters)] {
        ProductImportContext context;
        context.serviceBaseUrl = parameters.serviceBaseUrl;
        context.sid = parameters.sid;
        context.tempDir = parameters.tempDir;
        context.listOptions.deadline = LIST_DEADLINE;
        context.pictureOptions.deadline = PICTURE_DEADLINE;
        ProductImportOutcome outcome = import_product_images(parameters.settings, context, parameters.productUrl,
                                                             parameters.pictureType, *state);
        state->tell([&](OnlineImportObserver& o) { o.import_finished(outcome); });
    });
    if (!started) return nullptr;
    return std::unique_ptr<OnlineImport>(new OnlineImport(std::move(state)));
}

OnlineImport::~OnlineImport() {
    std::lock_guard guard(state_->lock);
    state_->observer = nullptr;
}

void OnlineImport::stop() { state_->stop = true; }

void OnlineImport::give_back_place() { ++state_->freePlaces; }

}  // namespace corvane
