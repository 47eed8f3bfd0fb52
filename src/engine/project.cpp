/*
 * Carries out the project commands on a Session. It resets the album, reads a project file through
 * a ProjectReadContext whose callbacks measure music, name animations and admit pictures, and
 * writes the album after keeping its temporary pictures. The project's path and name change only
 * through set_project_file after a successful read or write; make_untitled clears them.
 */
#include "engine/project.h"

#include "animations/catalogue.h"
#include "engine/status.h"
#include "engine/temporary_pictures.h"
#include "model/gbk_json.h"
#include "music/mp3.h"
#include "support/files.h"
#include "support/text.h"
#include "support/version.h"

namespace corvane {
namespace {

void set_project_file(Session& session, const std::string& path) {
    session.project.path = path;
    session.project.name = std::string(file_name_part(path));
}

void make_untitled(Session& session) { session.project = ProjectState{}; }

}  // namespace

std::string window_title(const Session& session) {
    // A project never saved is named in the program's language; a file keeps its name.
    const std::string name = session.project.path.empty() ? translated(NEW_PROJECT_NAME) : session.project.name;
    return std::string(translated(PRODUCT_NAME)) + " V" + program_version() + " - " + name;
}

bool project_is_changed(const Session& session) {
    return project_is_modified(session.album, session.project.path, std::string());
}

void project_new(Session& session) {
    reset_to_new_project(session.album);
    make_untitled(session);
}

Status project_open(Session& session, const std::string& path, OpenReport& report, Admission admission) {
    // Resetting first means a failed read leaves the project untitled, holding what was read
    // before the fault.
    project_new(session);
    Result<std::string> bytes = read_project_bytes(path);
    if (!bytes) return bytes.error();

    ProjectReadContext context{session.fonts, session.videoSizes, {}, {}, {}};
    context.measure_music = [](const std::string& file, int* sampleRate) { return mp3_measure(file, sampleRate); };
    context.animation_name = [](int code) { return animation_name_of(code); };
    context.check_picture = [&](const std::string& picture) -> Status {
        Result<Thumbnail> thumbnail = admit_picture(picture, admission, session.preferences.serviceBaseUrl);
        if (!thumbnail) return thumbnail.error();
        // Thumbnails are gathered only under WithThumbnail; other admissions still check each
        // picture but keep nothing.
        if (admission == Admission::WithThumbnail) report.thumbnails.push_back(std::move(thumbnail).value());
        return {};
    };

    if (Status read = read_project(*bytes, session.album, context, report.warnings); !read) return read;

    set_project_file(session, path);
    // A pause that cannot follow the music keeps the file's pause; the album still opens.
    Result<std::optional<PauseFit>> fitted = fit_pause_if_due(session.album);
    // A pause that cannot be fitted is only a warning: the open still succeeds.
    if (!fitted) report.warnings.push_back({ProjectWarning::Kind::PauseNotFitted, path, fitted.message()});
    return {};
}

std::string fit_to_project_field(std::string_view text, int width) {
    return cut_to_gbk_width(text, static_cast<std::size_t>(width));
}

std::string project_file_path(const std::string& chosen) {
    // For example, "trip" becomes "trip.dat", while "trip.DAT" stays as it is.
    return ends_with_ignore_case(chosen, ".dat") ? chosen : chosen + ".dat";
}

Status project_save_to(Session& session, const std::string& path) {
    // A failed copy keeps its kind and errno, but its message gets the translated write-failure
    // text in front, and the project file is then not written.
    if (Status kept = keep_temporary_pictures(session.album, path, session.paths.tempDir); !kept)
        return Error{kept.kind(), std::string(translated(PROJECT_WRITE_FAILED)) + "\n\n" + kept.message(), kept.error().sysErrno};
    if (Status written = project_write(session.album, path); !written) return written;
    set_project_file(session, path);
    return {};
}

}  // namespace corvane
