/*
 * Splits the words after the command into positional arguments and option values, checks each
 * option against an OptionSpec table, and reads whole numbers within a range. ParsedArgs keeps
 * every value of an option in the order given, so value() returns the last and all() the full
 * list; a flag is stored as one empty value. Every failure is a Usage error worded through
 * cli_text.
 */
#include "cli/command_line.h"

#include <charconv>

#include "cli/cli_language.h"

namespace corvane::cli {

bool ParsedArgs::has(std::string_view name) const { return options_.find(name) != options_.end(); }

const std::vector<std::string>& ParsedArgs::all(std::string_view name) const {
    // The list is shared and empty, so all() can return a reference even for an option never
    // given.
    static const std::vector<std::string> none;
    auto found = options_.find(name);
    return found == options_.end() ? none : found->second;
}

std::string ParsedArgs::value(std::string_view name, std::string fallback) const {
    const std::vector<std::string>& values = all(name);
    return values.empty() ? fallback : values.back();
}

void ParsedArgs::add(std::string_view name, std::string value) {
    auto found = options_.find(name);
    if (found == options_.end()) found = options_.emplace(std::string(name), std::vector<std::string>()).first;
    found->second.push_back(std::move(value));
}

namespace {

const OptionSpec* find_option(std::span<const OptionSpec> options, std::string_view name) {
    for (const OptionSpec& option : options)
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

Result<ParsedArgs> parse_args(std::span<const std::string> args, std::span<const OptionSpec> options) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A word is an option only before "--", at least three characters long and starting with
        // "--"; "-", "-x", "-abc" and "--" itself all fall through here.
        if (optionsEnded || word.size() < 3 || word.compare(0, 2, "--") != 0) {
            if (!optionsEnded && word == "--") {
                optionsEnded = true;
                continue;
            }
            parsed.positional.push_back(word);
            continue;
        }
        // For "--size=4x4" the name is "size" and the value "4x4"; without '=', npos makes the
        // name the whole body.
        std::string_view body = std::string_view(word).substr(2);
        std::size_t equals = body.find('=');
        std::string_view name = body.substr(0, equals);
        const OptionSpec* option = find_option(options, name);
        if (!option) return Error{ErrorKind::Usage, cli_text_with("unknown option --%s", {name})};
        if (!option->takesValue) {
            if (equals != std::string_view::npos)
                return Error{ErrorKind::Usage, cli_text_with("--%s takes no value", {name})};
            parsed.add(name, {});
        } else if (equals != std::string_view::npos) {
            parsed.add(name, std::string(body.substr(equals + 1)));
        } else if (i + 1 < args.size()) {
            parsed.add(name, args[++i]);
        } else {
            return Error{ErrorKind::Usage, cli_text_with("--%s needs a value", {name})};
        }
    }
    return parsed;
}

Result<int> parse_int(std::string_view text, int min, int max, std::string_view what) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars rejects empty text, a leading '+' or space and digits beyond int; the end check
    // refuses trailing text, so "12px" fails too.
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return Error{ErrorKind::Usage, cli_text_with("%s must be a whole number from %s to %s, not \"%s\"",
                                                     {what, std::to_string(min), std::to_string(max), text})};
    }
    return value;
}

}  // namespace corvane::cli
