#pragma once
// The product picture import as a front end starts it: on a thread of its
// own, so the window stays responsive, reporting through an observer.
//
// Threads: every observer call comes from the import's thread; the front end
// forwards them to its own thread (a downloaded picture enters the album
// there, through add_picture). Once the OnlineImport is destroyed no further
// call reaches the observer, and its connections are closed.
#include <memory>
#include <string>

#include "model/service_records.h"
#include "support/result.h"

namespace corvane {

struct OnlineImportParameters {
    ProductImportSettings settings;
    std::string serviceBaseUrl;  // empty: the service way fails without a call
    std::string sid;
    std::string tempDir;
    int freePlaces = 0;  // pictures the album can still take
    std::string productUrl;
    int pictureType = 0;
};

// The progress line of downloaded picture `number` of `total`: "加载宝贝图片: n / total".
std::string import_progress_text(int number, int total);
// The status-bar text while the list is fetched, which goes when the import ends.
std::string import_list_status_text();

class OnlineImportObserver {
public:
    virtual ~OnlineImportObserver() = default;
    // The status-bar text while the list is fetched.
    virtual void import_status(const std::string& text) {}
    // A downloaded picture from `address`, `number` of `total`: add it to the
    // album, show the progress, and tell the import whether it joined the album.
    virtual void import_picture(const std::string& path, const std::string& address, int number, int total) = 0;
    // A line for the information window.
    virtual void import_information(const std::string& text) = 0;
    // The last call: the message to show (if any), whether the list tail is due, the album limit.
    virtual void import_finished(const ProductImportOutcome& outcome) = 0;
};

class OnlineImport {
public:
    // Starts the import; ThreadStart when no thread could be started.
    static Result<std::unique_ptr<OnlineImport>> start(OnlineImportParameters parameters,
                                                       OnlineImportObserver& observer);
    ~OnlineImport();
    OnlineImport(const OnlineImport&) = delete;
    OnlineImport& operator=(const OnlineImport&) = delete;

    // Ends the import at once: its connections are closed, and it reports its end.
    void stop();
    // Whether a picture handed over joined the album. Until every picture is
    // settled the import counts it against the album's free places; when they
    // run short it waits for the verdicts, so that refused pictures give their
    // places back to the pictures after them.
    void picture_settled(bool joined);

    struct State;

private:
    explicit OnlineImport(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace corvane
