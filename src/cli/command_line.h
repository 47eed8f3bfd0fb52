#pragma once
// The command line of corvane-render: options of the form --name VALUE,
// --name=VALUE or --flag, positional arguments, "--" ending the options.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace corvane::cli {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

struct OptionSpec {
    std::string_view name;  // without the leading "--"
    bool takesValue = true;
};

class ParsedArgs {
public:
    std::vector<std::string> positional;

    bool has(std::string_view name) const;
    // Every value given for an option, in order.
    const std::vector<std::string>& all(std::string_view name) const;
    // The last value given for an option, or `fallback`.
    std::string value(std::string_view name, std::string fallback = {}) const;

    void add(std::string_view name, std::string value);

private:
    std::map<std::string, std::vector<std::string>, std::less<>> options_;
};

// Parses `args` (the words after the command name). The error is a usage
// message naming the offending word.
Result<ParsedArgs> parse_args(std::span<const std::string> args, std::span<const OptionSpec> options);

// A whole number in [min, max], or none.
Result<int> parse_int(std::string_view text, int min, int max, std::string_view what);

}  // namespace corvane::cli
