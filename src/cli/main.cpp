// corvane-render: the album engine without windows, for scripts and tests.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_language.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "support/text.h"
#include "support/version.h"

namespace corvane::cli {
namespace {

constexpr const char* PROGRAM = "corvane-render";

// Writes the general help to `out`: the two usage lines, then every entry of commands() in its own
// order with name, synopsis and translated summary, then the notes on preferences and exit
// statuses.
void print_usage(std::FILE* out) {
    std::fputs(cli_text_with("Usage: %s COMMAND [ARGUMENTS]\n       %s --help | --version\n\nCommands:\n",
                             {PROGRAM, PROGRAM})
                   .c_str(),
               out);
    for (const Command& command : commands()) {
        std::fprintf(out, "  %s %s\n      %s\n", command.name, command.synopsis, cli_text(command.summary));
    }
    std::fputs(cli_text("\nThe album settings the program keeps as preferences (fill colour, loop animation,\n"
                        "caption margins) are read as the desktop program reads them.\n"
                        "Exit status: 0 success, 1 failure, 2 bad usage.\n"),
               out);
}

// One command's usage line and summary, used both for help requests and after a usage error.
void print_command_usage(std::FILE* out, const Command& command) {
    const std::string usage = cli_text_with("Usage: %s", {PROGRAM});
    std::fprintf(out, "%s %s %s\n  %s\n", usage.c_str(), command.name, command.synopsis, cli_text(command.summary));
}

// Exact, case-sensitive match against each command's name; nullptr when none matches, which run
// turns into a usage error.
const Command* find_command(std::string_view name) {
    for (const Command& command : commands())
        if (name == command.name) return &command;
    return nullptr;
}

// Prints "corvane-render: MESSAGE" to stderr, then the command's usage when one is known, else a
// hint to --help. It always returns EXIT_USAGE so callers can return it directly.
int usage_error(const std::string& message, const Command* command) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    if (command)
        print_command_usage(stderr, *command);
    else
        std::fprintf(stderr, "%s\n", cli_text_with("Try '%s --help'.", {PROGRAM}).c_str());
    return EXIT_USAGE;
}

// Help and version are recognised only as the first word. A known command's own --help or -h is
// honoured before argument parsing, so it prints the usage even when the other arguments would be
// refused.
int run(const std::vector<std::string>& words) {
    if (words.empty()) return usage_error(cli_text("no command given"), nullptr);
    const std::string& first = words.front();
    // "help NAME" prints only that command's usage; with an unknown NAME it falls back to the full
    // usage, still with exit status 0.
    if (first == "--help" || first == "-h" || first == "help") {
        if (words.size() > 1) {
            if (const Command* command = find_command(words[1])) {
                print_command_usage(stdout, *command);
                return EXIT_OK;
            }
        }
        print_usage(stdout);
        return EXIT_OK;
    }
    if (first == "--version") {
        std::printf("%s %s\n", PROGRAM, program_version());
        return EXIT_OK;
    }
    const Command* command = find_command(first);
    if (!command) return usage_error(cli_text_with("unknown command \"%s\"", {first}), nullptr);

    std::vector<std::string> rest(words.begin() + 1, words.end());
    // Scanning stops at "--", so a literal "--help" after it reaches parse_args as an ordinary
    // word.
    for (const std::string& word : rest) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") {
            print_command_usage(stdout, *command);
            return EXIT_OK;
        }
    }
    Result<ParsedArgs> args = parse_args(rest, command->options);
    if (!args) return usage_error(args.message(), command);
    const int given = static_cast<int>(args->positional.size());
    // A negative maxPositional means no upper bound: with min 1 and max -1, any count from 1 is
    // accepted; with min 1 and max 1, two words are refused.
    if (given < command->minPositional || (command->maxPositional >= 0 && given > command->maxPositional))
        return usage_error(cli_text("wrong number of arguments"), command);

    // Started only for commands that set usesImages; the optional holds the running library until
    // run returns, after command->run has finished.
    std::optional<RunningImageLibrary> images;
    if (command->usesImages) {
        Result<RunningImageLibrary> started = start_image_library();
        if (!started) return fail(EXIT_FAILED, started.message());
        images.emplace(std::move(started).value());
    }
    return command->run(*args);
}

}  // namespace

// The message is cut to MAX_SHOWN_BYTES; returning `status` lets callers write `return fail(...)`.
int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, shortened(message, MAX_SHOWN_BYTES).c_str());
    return status;
}

// Usage errors map to EXIT_USAGE; every other kind maps to EXIT_FAILED.
int fail(const Error& error) { return fail(error.kind == ErrorKind::Usage ? EXIT_USAGE : EXIT_FAILED, error.message); }

}  // namespace corvane::cli

int main(int argc, char** argv) {
    // Called before run, ahead of any text the program prints.
    corvane::cli::use_command_line_language();
    // argv[0] is left out, so words holds only the arguments.
    std::vector<std::string> words(argv + 1, argv + argc);
    return corvane::cli::run(words);
}
