// corvane-render count: the length of the video a project makes, counted
// without drawing anything.
#include <cstdio>
#include <ctime>

#include "cli/commands.h"
#include "cli/session.h"

namespace corvane::cli {

int run_count(const ParsedArgs& args) {
    Result<std::unique_ptr<Session>> session = start_session();
    if (!session) return fail(EXIT_FAILED, one_line(session.message()));
    if (Status opened = open_album(**session, args.positional.front()); !opened)
        return fail(EXIT_FAILED, one_line(opened.message()));
    Result<VideoPlan> plan = plan_video((*session)->album, std::time(nullptr));
    if (!plan) return fail(EXIT_FAILED, plan.message());
    std::printf("frames: %lld\npictures: %d\nlength: %s\n", static_cast<long long>(plan->frames), plan->pictureLimit,
                plan->durationText.c_str());
    return EXIT_OK;
}

}  // namespace corvane::cli
