/*
 * Holds the table of commands, each tying a name and usage synopsis to a summary marked for the
 * catalogue with CLI_N_, the options it accepts, its positional argument limits, whether it needs
 * ImageMagick, and the function that runs it. commands() hands the table out in the order the
 * usage text lists it; only the summaries pass through the catalogue, never the synopses.
 */
#include "cli/commands.h"

#include "cli/cli_language.h"

namespace corvane::cli {
namespace {

// Entries marked false are flags; the rest take a value, since OptionSpec's takesValue defaults to
// true.
constexpr OptionSpec NEW_OPTIONS[] = {
    {"size"}, {"pause"}, {"music"}, {"caption-text"}, {"caption-color"}, {"animation"},
    {"repeat-pictures", false}, {"fit-pause", false}, {"motion", false}, {"force", false},
};
constexpr OptionSpec FRAMES_OPTIONS[] = {{"out"}, {"raw"}, {"first"}, {"last"}};
constexpr OptionSpec RENDER_OPTIONS[] = {{"out"}, {"size"}, {"fill"}, {"stdin-mode", false}};

// The positional limits follow the synopses: new needs the album and at least one picture with no
// upper limit; render's "-o OUT.mp4" is not of the --name form, so it arrives as two positional
// words, within render's limit of three; animations takes none.
constexpr Command COMMANDS[] = {
    {"new", "ALBUM.dat PICTURE... [--size WxH] [--pause SECONDS] [--music FILE]... [--caption-text TEXT]... "
            "[--caption-color SCHEME] [--animation CODE] [--repeat-pictures] [--fit-pause] [--motion] [--force]",
     CLI_N_("Makes a project: the first picture without animation, the others with random ones (--animation CODE "
     "gives every picture that one); caption texts go to the pictures in order, in colour scheme SCHEME "
     "(0..13). --repeat-pictures repeats the pictures while the music is longer; --fit-pause fits the "
     "pause to the music; --motion pans and zooms slowly through every picture's hold. Default size "
     "400x400. An existing file is only replaced with --force."),
     NEW_OPTIONS, 2, -1, false, run_new},
    {"count", "ALBUM.dat", CLI_N_("Prints the video's frame count, the number of pictures it shows and its length."), {},
     1, 1, false, run_count},
    {"frames", "ALBUM.dat --out DIR | --raw FILE [--first N] [--last M]",
     CLI_N_("Writes the video's frames N..M as DIR/frame_000001.jpg and so on (repeated frames too), or with --raw "
     "one after the other into FILE as the encoder receives them (yuv420p of the video size, 25 per second)."),
     FRAMES_OPTIONS, 1, 1, true, run_frames},
    {"render", "ALBUM.dat -o OUT.mp4 [--size WxH] [--fill white|black|blur] [--stdin-mode]",
     CLI_N_("Makes the album's video as the desktop program does (exit status 3 when stopped with Ctrl-C; the video "
     "made so far is kept). --fill blur fills beside each picture with a blurred copy of it."),
     RENDER_OPTIONS, 1, 3, true, run_render},
    {"show", "ALBUM.dat", CLI_N_("Prints the pictures and settings a project holds."), {}, 1, 1, false, run_show},
    {"info", "FILE...", CLI_N_("Prints how each picture file is recognised and its information text."), {}, 1, -1, true,
     run_info},
    {"mp3", "FILE...", CLI_N_("Prints the length and sample rate of each MP3 file."), {}, 1, -1, false, run_mp3},
    {"animations", "", CLI_N_("Prints the animation codes and names in the chooser's order."), {}, 0, 0, false,
     run_animations},
};

}  // namespace

// The array converts to a span over all eight entries; the table has static storage, so the span
// stays valid.
std::span<const Command> commands() { return COMMANDS; }

}  // namespace corvane::cli
