// A command that reaches past the engine; the layout check must refuse it.
#include <cstdio>

#include "cli/commands.h"
#include "engine/engine.h"
#include "video/video_job.h"
