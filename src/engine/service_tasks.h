#pragma once
// The start-up service tasks: the start-up request, whose reply can announce
// an update, choose how product pictures are imported and bring new default
// caption margins, and the task that keeps the sample music up to date.
//
// Threads: each task runs once on a detached thread of its own and never
// touches the session. The start-up reply is handed to the front end, which
// applies it with apply_startup_reply on its own thread at a moment when no
// video job or preview is reading the margins.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/preferences.h"
#include "model/service_records.h"
#include "support/language.h"

namespace corvane {

// What the service may change for the run: the import settings and the
// margins "全部使用默认值" fills in (never stored).
struct ServiceSettings {
    ProductImportSettings productImport;
    std::array<float, 5> defaultMargins = DEFAULT_CAPTION_MARGINS;
};

enum class UpdateNotice { None, Offered, Required };

inline constexpr const char* UPDATE_OFFER_TEXT = N_("发现新版本，是否现在打开下载页面进行更新？");
inline constexpr const char* UPDATE_REQUIRED_TEXT =
    N_("当前版本已停止使用，请下载安装新版本。\n\n点击[确定]后将打开下载页面，本软件随后退出。");

// What the front end does after a reply was applied.
struct StartupEffects {
    bool hideProductImport = false;      // the "加载宝贝" button goes
    bool currentMarginsChanged = false;  // the album's margins took the new defaults
    UpdateNotice update = UpdateNotice::None;
};

// Applies a reply: the import settings (and the layout of the direct way),
// the default margins, and the current margins when the user never changed
// them. Margins are compared in whole ten-thousandths; new ones are taken
// only when they differ from the defaults and all lie strictly between 0 and 0.5.
StartupEffects apply_startup_reply(const StartupReply& reply, ServiceSettings& settings,
                                   std::array<float, 5>& current_margins);

// The page a user is sent to for an update; empty without a base address.
std::string update_page_address(const std::string& base_url);

// Starts the start-up request on its own thread. `replied` is called on that
// thread with the reply, only when the request succeeded. Nothing happens
// without a base address. Fails when the thread could not be started.
Status start_startup_task(std::string base_url, std::string sid, std::function<void(StartupReply)> replied);

// Starts the music-library task on its own thread: the files of the list
// "music/list.txt" go into `music_dir`. Nothing happens without a base address.
Status start_music_library_task(std::string base_url, std::string music_dir);

}  // namespace corvane
