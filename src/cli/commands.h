#pragma once
// The commands of corvane-render. Each reads its parsed arguments, writes its
// results to stdout and its problems to stderr, and returns the exit status.
#include <span>

#include "cli/command_line.h"

namespace corvane::cli {

struct Command {
    const char* name;
    const char* synopsis;  // the arguments, as the usage text shows them
    const char* summary;
    std::span<const OptionSpec> options;
    int minPositional;
    int maxPositional;   // -1: no limit
    bool usesImages;     // needs ImageMagick started
    int (*run)(const ParsedArgs& args);
};

// Every command, in the order the usage text lists them.
std::span<const Command> commands();

int run_new(const ParsedArgs& args);
int run_count(const ParsedArgs& args);
int run_frames(const ParsedArgs& args);
int run_render(const ParsedArgs& args);
int run_show(const ParsedArgs& args);
int run_info(const ParsedArgs& args);
int run_mp3(const ParsedArgs& args);
int run_animations(const ParsedArgs& args);

// Prints "corvane-render: MESSAGE" to stderr and returns `status`.
int fail(int status, const std::string& message);
// The same for an error: EXIT_USAGE for a usage error, EXIT_FAILED otherwise.
int fail(const Error& error);

}  // namespace corvane::cli
