/*
 * Runs a product picture import on a detached thread and passes its reports to an observer until
 * the OnlineImport handle is destroyed. The handle and the thread share one State through a
 * shared_ptr, so the state lives until both have let it go. State is the sink the import library
 * calls, and it forwards each call to the observer under a lock. FreePlaces counts the album's
 * places: picture_ready takes one, the front end's picture_settled settles it, and album_full
 * blocks the import thread while unsettled pictures could still free a place. stop and the
 * destructor both set the stop flag, wake a waiting album_full and cancel the connections.
 */
#include "engine/online_import.h"

#include "net/product_import.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "support/thread.h"

namespace corvane {

namespace {

using namespace std::chrono_literals;

// The list fetch and the picture fetches get these deadlines through listOptions and
// pictureOptions.
inline constexpr auto LIST_DEADLINE = 60s;
inline constexpr auto PICTURE_DEADLINE = 120s;

}  // namespace

std::string import_progress_text(int number, int total) { return product_progress_text(number, total); }
std::string import_list_status_text() { return std::string(PRODUCT_LIST_STATUS); }

// The album's free places as the import sees them: a picture handed over
// takes one until its verdict, and a refused one gives it back.
class FreePlaces {
public:
    explicit FreePlaces(int free) : free_(free) {}

    // Called on the import thread for each picture handed over; free_ may reach zero or below,
    // which full() reports as no place left.
    void take() {
        std::lock_guard guard(lock_);
        --free_;
        ++unsettled_;
    }
    void settle(bool joined) {
        {
            std::lock_guard guard(lock_);
            // A verdict with no picture unsettled is ignored, so settles never outnumber takes and
            // free_ never rises above the count given at construction.
            if (unsettled_ == 0) return;
            --unsettled_;
            if (!joined) ++free_;
        }
        // Notifying after the lock is released lets the woken full() take the lock at once.
        changed_.notify_all();
    }
    // Ends the waits of `full`.
    void give_up() {
        {
            std::lock_guard guard(lock_);
            givenUp_ = true;
        }
        changed_.notify_all();
    }
    // True when no place is left: waits while that depends on pictures still unsettled.
    bool full() {
        std::unique_lock guard(lock_);
        // Example: 2 free places and 2 pictures taken gives free_ 0 and unsettled_ 2, so the
        // thread waits. A refusal makes free_ 1 and full() returns false. Two joins leave free_ 0
        // and unsettled_ 0, and it returns true. give_up ends the wait whatever the counts are.
        changed_.wait(guard, [this] { return free_ > 0 || unsettled_ == 0 || givenUp_; });
        return free_ <= 0;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int free_;
    int unsettled_ = 0;
    bool givenUp_ = false;
};

// Shared by the handle and the thread: the observer is reached only under
// the lock, and only until the handle lets it go.
struct OnlineImport::State : ProductImportSink {
    explicit State(int free) : places(free) {}

    std::mutex lock;
    OnlineImportObserver* observer = nullptr;
    // Set by end() and read without the lock in stop_requested.
    std::atomic<bool> stop{false};
    HttpCancel connections;  // closes the import's connections at once
    FreePlaces places;

    template <typename Call>
    void tell(Call call) {
        std::lock_guard guard(lock);
        // Each observer call runs while the lock is held, so the destructor's clearing of observer
        // waits for a call in progress to return.
        if (observer != nullptr) call(*observer);
    }

    void status(const std::string& text) override {
        tell([&](OnlineImportObserver& o) { o.import_status(text); });
    }
    // Blocks the import thread in FreePlaces::full until a verdict or give_up decides.
    bool album_full() override { return places.full(); }
    void picture_ready(const std::string& path, const std::string& address, int number, int total) override {
        // The place is taken before the observer hears of the picture, so a verdict sent back at
        // once always finds it unsettled instead of being ignored.
        places.take();
        tell([&](OnlineImportObserver& o) { o.import_picture(path, address, number, total); });
    }
    void information(const std::string& text) override {
        tell([&](OnlineImportObserver& o) { o.import_information(text); });
    }
    bool stop_requested() override {
        if (stop.load()) return true;
        std::lock_guard guard(lock);
        return observer == nullptr;
    }
    // stop is set before full() is woken, so the flag is already true when the waiting import
    // thread resumes; cancel then closes the connections it may be blocked in.
    void end() {
        stop = true;
        places.give_up();
        connections.cancel();
    }
};

Result<std::unique_ptr<OnlineImport>> OnlineImport::start(OnlineImportParameters parameters,
                                                          OnlineImportObserver& observer) {
    // The thread's lambda captures its own shared_ptr, so the state stays valid after the handle
    // is destroyed while the import still runs.
    auto state = std::make_shared<State>(parameters.freePlaces);
    state->observer = &observer;
    Status started = start_detached([state, parameters = std::move(parameters)] {
        ProductImportContext context;
        context.serviceBaseUrl = parameters.serviceBaseUrl;
        context.sid = parameters.sid;
        context.tempDir = parameters.tempDir;
        context.listOptions.deadline = LIST_DEADLINE;
        context.pictureOptions.deadline = PICTURE_DEADLINE;
        // Both option sets point at the same HttpCancel, so one cancel() closes the list and
        // picture connections together.
        context.listOptions.cancel = context.pictureOptions.cancel = &state->connections;
        ProductImportOutcome outcome = import_product_images(parameters.settings, context, parameters.productUrl,
                                                             parameters.pictureType, *state);
        // Once the handle has cleared the observer, this finds nullptr and import_finished is not
        // delivered.
        state->tell([&](OnlineImportObserver& o) { o.import_finished(outcome); });
    });
    if (!started) return started.error();
    return std::unique_ptr<OnlineImport>(new OnlineImport(std::move(state)));
}

OnlineImport::~OnlineImport() {
    {
        std::lock_guard guard(state_->lock);
        // Cleared under the lock before end(), so no call reaches the observer after the
        // destructor returns, and stop_requested turns true even before stop is set.
        state_->observer = nullptr;
    }
    state_->end();
}

void OnlineImport::stop() { state_->end(); }

void OnlineImport::picture_settled(bool joined) { state_->places.settle(joined); }

}  // namespace corvane
