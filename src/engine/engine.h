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
// - Observer calls (VideoRunObserver, PreviewObserver) arrive on the job's or
//   the producer's worker thread, and PreviewDisplay calls on the preview's
//   player thread; a front end forwards them to its own thread (the desktop
//   program through queued signals) and touches no session state from
//   inside them.
// - VideoRun::request_stop is safe from any thread and from a signal
//   handler; PreviewRun::close is called from the front end's thread.
// - Every header here stands alone: it brings in engine/, support/ and
//   model/ headers and the standard library, never a lower module's header
//   or a library's.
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
#include "engine/preview.h"
#include "engine/project.h"
#include "engine/session.h"
#include "engine/status.h"
#include "engine/web_pages.h"
