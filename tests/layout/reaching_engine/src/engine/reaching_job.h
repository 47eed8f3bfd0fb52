#pragma once
// A contract header that leaks a module below the engine; the check must refuse it.
#include "video/video_job.h"
