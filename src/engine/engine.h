#pragma once
// The engine: what both front ends do with an album, without any widget.
//
// Threads
// - Every function and every Session member runs on the caller's thread, the
//   front end's main thread. Nothing here locks: one thread owns the Session.
// - start_video and start_preview copy the album, the fonts and the plan
//   before they return. Their producers read only those copies, so the
//   session may change freely while they run (the desktop program still
//   disables its window, as users expect, but nothing depends on it).
// - Observer calls (VideoJobObserver, PreviewObserver) arrive on the job's or
//   the producer's worker thread; a front end forwards them to its own thread
//   (the desktop program through queued signals) and touches no session
//   state from inside them.
// - VideoRun::request_stop is safe from any thread and from a signal
//   handler; PreviewRun::close and the player's queue and state are made for
//   the window's and the player's threads.
// - Random choices of the list operations come from the session's one
//   generator; worker threads draw from their own (support/numbers.h).
// - The image library is started once by the front end (start_image_library
//   or start_tested_image_library) before any picture is admitted or any
//   producer starts.
#include "engine/animation_choice.h"
#include "engine/file_inspection.h"
#include "engine/frame_export.h"
#include "engine/installation_check.h"
#include "engine/jobs.h"
#include "engine/picture_list.h"
#include "engine/preflight.h"
#include "engine/project.h"
#include "engine/session.h"
#include "engine/status.h"

// What a front end uses of the layers below besides the calls above: a
// setting written the moment it changes, the desktop's folder and browser,
// the addresses of the maker's pages, and GBK widths of texts that go into a
// project file.
#include "model/gbk_json.h"
#include "net/service_address.h"
#include "platform/browser.h"
#include "platform/dirs.h"
#include "platform/preference_store.h"
