#pragma once
// Importing an animated GIF as pictures: every frame, composed to a whole
// picture, is written into the temporary folder under a name of its own and
// then added to the album like any other picture, without an animation.
// Frames are decoded and written one at a time, so a long animation neither
// fills the memory nor holds the window up for long between two frames.
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "model/album.h"
#include "support/language.h"
#include "support/result.h"
#include "support/unique_fd.h"

namespace corvane {

class GifFrameReader;

inline constexpr const char* GIF_DIALOG_TITLE = N_("选择一个gif动画");
inline constexpr const char* GIF_DIALOG_FILTER = N_("GIF图片 (*.GIF)");
inline constexpr const char* GIF_WRONG_FILE_MESSAGE = N_("选择的文件格式不对，请选择一个gif动画文件。");
inline constexpr const char* GIF_FRAME_FAILED_MESSAGE = N_("解析gif动画帧的时候发生错误！");
inline constexpr const char* GIF_TOO_LARGE_MESSAGE = N_("gif动画的画面太大，无法导入:");
inline constexpr int GIF_FIRST_FRAME_NUMBER = 1001;

// Whether the import accepts the file by its name (".gif", any letter case).
bool is_gif_file_name(const std::string& path);

// "导入图片: %d / %d" (with the number k padded to the digits of n), a space,
// and a bar of ellipses that grows to about half the status part's width.
std::string gif_progress_text(int k, int n);

// Frame file names for the whole run of the program: "HH-MM-SS-number.ext"
// in the temporary folder, the number growing with every name tried.
class GifFrameNames {
public:
    struct CreatedFile {
        std::string path;
        UniqueFd file;  // open for writing
    };
    // Creates a new, empty file for a frame; a name that exists already is
    // never reused, whoever made it.
    Result<CreatedFile> create(const std::string& folder, const std::string& extension, std::time_t now);
    int next_number() const { return next_; }

private:
    int next_ = GIF_FIRST_FRAME_NUMBER;
};

class GifImport {
public:
    // The refusals, by what the window shows.
    enum class Refusal { WrongName, Unreadable, TooLarge };
    struct Refused {
        Refusal why;
        std::string detail;  // the decoder's reason; for TooLarge the whole message to show
    };

    // Opens the animation and counts its frames.
    static std::variant<std::unique_ptr<GifImport>, Refused> open(const std::string& path);
    ~GifImport();

    int frame_count() const;
    // Frames written so far.
    int frames_written() const { return written_; }

    // Writes the next frame ("png" when it has transparent pixels, else
    // "jpg") and returns its path; none after the last frame. An error
    // (GIF_FRAME_FAILED_MESSAGE) when the frame cannot be decoded or written.
    Result<std::optional<std::string>> write_next_frame(const std::string& folder, GifFrameNames& names);

private:
    explicit GifImport(std::unique_ptr<GifFrameReader> reader);
    std::unique_ptr<GifFrameReader> reader_;
    int written_ = 0;
};

}  // namespace corvane
