/*
 * Applies the start-up service reply to the run's import settings and margins, and starts the two
 * detached network tasks. apply_startup_reply merges only the reply fields that are present, and
 * it reports what the front end must do through StartupEffects. Each task owns moved copies of its
 * arguments. When the base address is empty, a task starts no thread and still reports success.
 */
#include "engine/service_tasks.h"

#include "net/music_library.h"
#include "net/product_data.h"
#include "net/service_address.h"
#include "net/startup_reply.h"
#include "support/thread.h"

#include <algorithm>

namespace corvane {

namespace {

// Two arrays count as equal when every pair of margins gives the same margin_to_stored value, not
// when the floats are bit-identical.
bool same_margins(const std::array<float, 5>& a, const std::array<float, 5>& b) {
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](float x, float y) { return margin_to_stored(x) == margin_to_stored(y); });
}

// Every margin must lie strictly between 0 and 0.5. A NaN fails both comparisons, so it rejects
// the whole set.
bool usable_margins(const std::array<float, 5>& margins) {
    return std::all_of(margins.begin(), margins.end(), [](float m) { return m > 0.0f && m < 0.5f; });
}

}  // namespace

StartupEffects apply_startup_reply(const StartupReply& reply, ServiceSettings& settings,
                                   std::array<float, 5>& current_margins) {
    StartupEffects effects;
    ProductImportSettings& import = settings.productImport;
    // Each optional field overrides the setting only when the reply carries it; an absent field
    // keeps the current value.
    if (reply.importMode) import.importMode = *reply.importMode;
    if (reply.shopDataUrl) import.shopDataUrl = *reply.shopDataUrl;
    if (reply.dialogMode) import.dialogMode = *reply.dialogMode;
    import.layout = choose_product_layout(import.shopDataUrl);

    // All three tests must pass. Margins equal to the current defaults, or with any value outside
    // (0, 0.5), leave both arrays untouched and currentMarginsChanged false.
    if (reply.margins && !same_margins(*reply.margins, settings.defaultMargins) && usable_margins(*reply.margins)) {
        // This test must run before the defaults are overwritten below; otherwise the current
        // margins would be compared with the new defaults.
        if (same_margins(current_margins, settings.defaultMargins)) {
            current_margins = *reply.margins;
            effects.currentMarginsChanged = true;
        }
        settings.defaultMargins = *reply.margins;
    }
    // This reads the merged mode, so it is also true when the mode was already hidden and the
    // reply did not mention it.
    effects.hideProductImport = import.importMode == IMPORT_MODE_HIDDEN;
    // Any other status leaves the notice at None.
    if (reply.status == STARTUP_STATUS_NEWER) effects.update = UpdateNotice::Offered;
    if (reply.status == STARTUP_STATUS_MUST) effects.update = UpdateNotice::Required;
    return effects;
}

std::string update_page_address(const std::string& base_url) {
    return service_address(base_url, SERVICE_UPDATE_PAGE);
}

// A failed response never calls `replied`. The lambda owns its strings and callback because the
// detached thread outlives this call.
Status start_startup_task(std::string base_url, std::string sid, std::function<void(StartupReply)> replied) {
    if (base_url.empty()) return Status::success();
    return start_detached([base_url = std::move(base_url), sid = std::move(sid), replied = std::move(replied)] {
        HttpResponse response = http_request(startup_request_address(base_url, sid));
        if (response.ok) replied(read_startup_reply(response.body));
    });
}

// The result of sync_music_library is discarded, so a failed sync is not reported to the caller.
Status start_music_library_task(std::string base_url, std::string music_dir) {
    if (base_url.empty()) return Status::success();
    return start_detached([base_url = std::move(base_url), music_dir = std::move(music_dir)] {
        // Files that did not arrive are fetched again at the next start.
        (void)sync_music_library(service_address(base_url, SERVICE_MUSIC_LIST_PATH), music_dir);
    });
}

}  // namespace corvane
