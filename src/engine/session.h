#pragma once
// The session: everything a front end holds for one run of the program.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "model/album.h"
#include "model/font_table.h"
#include "model/preferences.h"
#include "model/tables.h"
#include "support/result.h"

namespace corvane {

class EncoderModeMemory;
class RunFolder;

inline constexpr const char* NEW_PROJECT_NAME = N_("新项目");

// The project file the album belongs to.
struct ProjectState {
    std::string path;                   // empty: never saved or opened
    std::string name = NEW_PROJECT_NAME;  // the file-name part of `path`
};

// Folders and programs fixed at start-up.
struct SessionPaths {
    std::string preferencesFile;
    std::string dataDir;     // the user data folder
    std::string desktopDir;  // may be empty
    // This run's own folder inside the private temporary folder, removed with
    // the session; empty when the session was opened without the encoder.
    std::string tempDir;
    std::string ffmpegPath;  // absolute; empty when the session was opened without the encoder
};

// What a session starts from.
struct SessionSetup {
    PreferenceSources sources;  // where the preferences live and their default folders
    std::string exeDir;         // where "tool/ffmpeg" is looked for first
    // Find the encoder and make this run's temporary folder; failing either fails the start.
    bool withEncoder = true;
};

// The setup of this user: the XDG folders and the program's own folder.
SessionSetup user_session_setup();

// One run's state. Owned by the front end's main thread; the jobs take copies of what they read.
struct Session {
    Session();
    ~Session();  // removes the run's temporary folder with everything in it
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Album album;  // starts as a new project with the user's preferences applied
    Preferences preferences;
    FontTable fonts;
    VideoSizeList videoSizes;  // sizes a project brought in stay for the run
    ProjectState project;
    SessionPaths paths;
    std::mt19937 random;               // every random choice of the list operations
    // How frames reach the encoder: the named pipe until it failed once, then standard input.
    std::unique_ptr<EncoderModeMemory> encoderMode;
    std::unique_ptr<RunFolder> runFolder;  // owns paths.tempDir
};

// Frames reach the encoder through its standard input from now on, as after a failed named pipe.
void send_frames_through_stdin(Session& session);

// Starts a session: creates the user data folders, reads the preferences,
// with `withEncoder` finds the encoder and makes the run's temporary folder
// (removing those of programs that have ended), and
// builds the font table. The error is the start-up failure to show; the
// preferences are read by then (a front end may name the service's pages).
Status open_session(const SessionSetup& setup, Session& session);
Result<std::unique_ptr<Session>> open_session(const SessionSetup& setup);

// Removes the run's temporary folder with everything in it now, for a
// program about to end; paths.tempDir stays as it was.
void remove_run_folder(Session& session);

// Writes a whole-number preference (model/preferences.h names them) the
// moment it changes; does nothing for a session without a preference file.
// Fails, saying why, when the file could not be written.
Status store_preference(const Session& session, const char* name, std::uint32_t value);

// Makes `size` the album's video size, as the size list's own entry (added when not listed).
void set_video_size(Session& session, VideoSize size);

}  // namespace corvane
