/*
 * Helpers the commands share: starting a session from the user's setup, opening a project with
 * each warning printed to stderr, making paths absolute, and shaping engine texts for printing.
 * Warnings pass through describe, then warn, which shortens them to MAX_SHOWN_BYTES.
 */
#include "cli/session.h"

#include <cstdio>
#include <filesystem>

#include "cli/cli_language.h"
#include "support/text.h"

namespace corvane::cli {
namespace {

std::string describe(const ProjectWarning& warning) {
    // Some kinds print the warning's subject, others its message; a kind value outside the switch
    // falls through to the plain subject.
    switch (warning.kind) {
        case ProjectWarning::Kind::MusicSkipped: return cli_text_with("music left out: %s", {warning.subject});
        case ProjectWarning::Kind::PictureSkipped: return one_line(warning.message);
        case ProjectWarning::Kind::VideoSizeRefused: return cli_text_with("video size refused: %s", {warning.subject});
        case ProjectWarning::Kind::CaptionFontMissing: return cli_text("captions left out: no caption font on this computer");
        case ProjectWarning::Kind::PicturesOverLimit:
            return cli_text_with("%s pictures left out: an album holds at most %s",
                                 {warning.subject, std::to_string(MAX_PICTURES)});
        case ProjectWarning::Kind::PauseNotFitted: return cli_text_with("pause not fitted to the music: %s", {one_line(warning.message)});
    }
    return warning.subject;
}

}  // namespace

Result<std::unique_ptr<Session>> start_session(bool withEncoder) {
    SessionSetup setup = user_session_setup();
    // The user's setup is used as is, except for withEncoder.
    setup.withEncoder = withEncoder;
    return open_session(setup);
}

Status open_album(Session& session, const std::string& path) {
    OpenReport report;
    // On failure the error is returned before any warning is printed.
    if (Status opened = project_open(session, path, report, Admission::Recognised); !opened) return opened;
    for (const ProjectWarning& warning : report.warnings) warn(describe(warning));
    return {};
}

std::string absolute_path(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // When absolute fails and gives an empty path, the path is returned as given; otherwise
    // "a/./b/../c" becomes the current folder followed by "a/c".
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

std::string one_line(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a "\r\n" pair is replaced, by one space, both characters consumed: "a\r\nb" becomes
        // "a b".
        const bool lineBreak = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        line += lineBreak ? ' ' : text[i];
        if (lineBreak) ++i;
    }
    return line;
}

void warn(const std::string& text) {
    std::fprintf(stderr, "corvane-render: %s\n",
                 cli_text_with("warning: %s", {shortened(text, MAX_SHOWN_BYTES)}).c_str());
}

}  // namespace corvane::cli
