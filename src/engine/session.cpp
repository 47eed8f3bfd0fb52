/*
 * Builds a Session from a SessionSetup and provides the small operations a front end performs on
 * it. open_session copies the preference paths and reads the preferences into the album's
 * settings. With the encoder, it then locates ffmpeg and creates a RunFolder, whose path becomes
 * paths.tempDir; the steps stop at the first failure.
 */
#include "engine/session.h"

#include "platform/dirs.h"
#include "platform/preference_store.h"
#include "platform/run_folder.h"
#include "video/frame_transport.h"

namespace corvane {

SessionSetup user_session_setup() { return {user_preference_sources(), exe_dir(), true}; }

Status open_session(const SessionSetup& setup, Session& session) {
    SessionPaths& paths = session.paths;
    paths.preferencesFile = setup.sources.file;
    paths.dataDir = setup.sources.dataDir;
    paths.desktopDir = setup.sources.desktopDir;
    (void)create_user_data_folders(paths.dataDir);  // a folder that cannot be made is asked for again when used
    // The preferences are read before the encoder steps, so they are filled in even when a later
    // step fails.
    session.preferences = read_preferences(setup.sources, session.album.settings);
    // A failed step returns at once, leaving the font table unbuilt and the generator unseeded.
    if (setup.withEncoder) {
        Result<std::string> ffmpeg = find_ffmpeg(setup.exeDir);
        if (!ffmpeg) return ffmpeg.error();
        paths.ffmpegPath = std::move(ffmpeg).value();
        Result<std::string> temp = temp_dir();
        if (!temp) return temp.error();
        Result<std::unique_ptr<RunFolder>> own = RunFolder::create(*temp);
        if (!own) return own.error();
        session.runFolder = std::move(own).value();
        paths.tempDir = session.runFolder->path();
    }
    session.fonts = build_font_table();
    // The generator is seeded from std::random_device, so random choices differ from run to run.
    session.random.seed(std::random_device{}());
    return {};
}

// encoderMode is created here, so send_frames_through_stdin can dereference it without a null
// check.
Session::Session() : encoderMode(std::make_unique<EncoderModeMemory>()) {}
Session::~Session() = default;

Status store_preference(const Session& session, const char* name, std::uint32_t value) {
    // A session without a preference file reports success without writing anything.
    if (session.paths.preferencesFile.empty()) return Status::success();
    return preference_write_number(session.paths.preferencesFile, name, value);
}

void send_frames_through_stdin(Session& session) { session.encoderMode->switch_to_stdin_mode(); }

Result<std::unique_ptr<Session>> open_session(const SessionSetup& setup) {
    auto session = std::make_unique<Session>();
    if (Status opened = open_session(setup, *session); !opened) return opened.error();
    return session;
}

void remove_run_folder(Session& session) { session.runFolder.reset(); }

void set_video_size(Session& session, VideoSize size) {
    ProjectSettings& settings = session.album.settings;
    // The index comes from add_custom's return value, so it points at the size's entry in the
    // list.
    settings.videoSizeIndex = session.videoSizes.add_custom(size);
    settings.videoWidth = size.width;
    settings.videoHeight = size.height;
}

}  // namespace corvane
