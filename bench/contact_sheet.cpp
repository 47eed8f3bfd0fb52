// Renders animations at 640 x 360 between two real-looking pictures and writes
// one contact sheet per code, OUTDIR/code_NN.png: every third transition frame
// (the 1st, 4th, 7th, ...) and the last one, four to a row.
//   contact_sheet OUTDIR [CODE ...]    (no codes: every animation)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "animations/catalogue.h"
#include "bench_pictures.h"

using namespace corvane;

namespace {

// Each frame fills one 320 x 180 tile at exactly half scale.
constexpr int W = 640;
constexpr int H = 360;

bool write_sheet(int code, const std::string& folder) {
    const Frame canvas = bench::new_picture(W, H);
    bench::FrameTally tally;
    // keep makes the tally store every frame's JPEG instead of converting it to yuv420p.
    tally.keep = true;
    // An empty final frame counts as a failed transition, and no sheet is written for it.
    if (bench::run_transition(code, W, H, canvas, bench::old_picture(W, H), tally).empty()) return false;

    MagickWandPtr frames = wand_new();
    const int count = static_cast<int>(tally.jpegs.size());
    for (int i = 0; i < count; ++i) {
        // Every third frame is taken, plus the last. With 11 frames that is 0, 3, 6, 9 and 10;
        // with 10 frames the last, 9, is already among them.
        if (i % 3 != 0 && i != count - 1) continue;
        const std::vector<unsigned char>& jpeg = tally.jpegs[static_cast<size_t>(i)];
        MagickReadImageBlob(frames.get(), jpeg.data(), jpeg.size());
    }
    DrawingWandPtr style(NewDrawingWand());
    // "4x" puts four tiles in a row with as many rows as needed; each tile is 320 x 180 with a
    // 4-pixel border.
    MagickWandPtr sheet(MagickMontageImage(frames.get(), style.get(), "4x", "320x180+4+4", UnframeMode, "0x0+0+0"));
    if (!sheet) return false;
    char path[512];
    // Codes below 10 gain a leading zero, so code 5 is written as OUTDIR/code_05.png.
    std::snprintf(path, sizeof path, "%s/code_%02d.png", folder.c_str(), code);
    return MagickWriteImage(sheet.get(), path) == MagickTrue;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: contact_sheet OUTDIR [CODE ...]\n");
        return 2;
    }
    Result<ImageLibrary> library = ImageLibrary::start();
    if (!library) {
        std::fprintf(stderr, "%s\n", library.message().c_str());
        return 1;
    }
    std::vector<int> codes;
    // atoi turns a non-numeric argument into code 0.
    for (int i = 2; i < argc; ++i) codes.push_back(std::atoi(argv[i]));
    if (codes.empty()) {
        for (const CatalogueEntry& entry : animation_catalogue()) codes.push_back(entry.code);
    }
    int failures = 0;
    for (int code : codes) {
        if (!write_sheet(code, argv[1])) {
            std::fprintf(stderr, "code %d: no contact sheet\n", code);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
