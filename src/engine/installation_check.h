#pragma once
// The checks a desktop start makes before it shows a window: the encoder is
// there, and the image library decodes the two pictures the program carries.
#include <memory>
#include <string>

#include "support/result.h"
#include "support/language.h"

namespace corvane {

class ImageLibrary;

// The image library, running while this object lives; one at a time.
class RunningImageLibrary {
public:
    explicit RunningImageLibrary(std::unique_ptr<ImageLibrary> library);
    RunningImageLibrary(RunningImageLibrary&&) noexcept;
    RunningImageLibrary& operator=(RunningImageLibrary&&) noexcept;
    ~RunningImageLibrary();

private:
    std::unique_ptr<ImageLibrary> library_;
};

// The image library, started, decodes an 8 x 8 PNG and a small JPEG held in
// the program. A failure means its coders are missing or broken.
Status image_library_self_test();

// Starts the image library; coders the program carries in its own folder come first.
Result<RunningImageLibrary> start_image_library();

// Starts the image library (start_image_library) and runs the self-test; the library, or the
// error to show (IMAGE_LIBRARY_BROKEN when the self-test fails).
Result<RunningImageLibrary> start_tested_image_library();

// The text shown when the self-test fails.
inline constexpr const char* IMAGE_LIBRARY_BROKEN =
    N_("图片处理组件无法正常工作，软件无法启动。\n\n请重新安装软件后再试。");

}  // namespace corvane
