/*
 * Builds the two benchmark pictures from the image library's built-in images and runs one
 * transition whose frames all land in a FrameTally. Each picture is a gradient resized to W x H,
 * with a built-in image scaled to half the frame and laid over it at its own offset.
 * FrameTally::output points both frame sinks at tally_frame, with the tally as the handle, so
 * every new or repeated frame raises the count and the byte total. run_transition joins these
 * pieces into one AnimationRequest.
 */
#include "bench_pictures.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace corvane::bench {

namespace {

// A built-in image ("logo:", "rose:", "gradient:...") resized to fill W x H.
MagickWandPtr builtin(const char* name, int W, int H) {
    // The size is set before the read because a "gradient:" source takes its dimensions from the
    // wand; the resize then stretches fixed-size images such as "rose:" to W x H.
    MagickWandPtr wand = wand_new();
    MagickSetSize(wand.get(), static_cast<size_t>(W), static_cast<size_t>(H));
    MagickReadImage(wand.get(), name);
    MagickResizeImage(wand.get(), static_cast<size_t>(W), static_cast<size_t>(H), LanczosFilter, 1.0);
    return wand;
}

// `inset` scaled to half the frame, composed in the given quarter offset.
MagickWandPtr composed(const char* background, const char* inset, int W, int H, int x, int y) {
    MagickWandPtr base = builtin(background, W, H);
    MagickWandPtr picture = builtin(inset, W / 2, H / 2);
    // The inset is drawn over the base at (x, y), and the base is what is returned.
    MagickCompositeImage(base.get(), picture.get(), OverCompositeOp, x, y);
    return base;
}

bool tally_frame(void* handle, const EncodedFrame& frame) {
    auto* tally = static_cast<FrameTally*>(handle);
    ++tally->frames;
    tally->bytes += frame.size();
    // The bytes are copied, so the kept frames do not depend on the frame's buffer after this
    // call.
    if (tally->keep) tally->jpegs.emplace_back(frame.data(), frame.data() + frame.size());
    return true;
}

Frame frame_of(MagickWandPtr wand) { return std::move(frame_from_wand(wand.get())).value(); }

}  // namespace

Frame old_picture(int W, int H) {
    // At 1920 x 1080 the 960 x 540 inset sits at (240, 135), and the new picture's inset sits at
    // (720, 405), so the two overlap only partly.
    return frame_of(composed("gradient:#5a1030-#e8a0b0", "rose:", W, H, W / 8, H / 8));
}

Frame new_picture(int W, int H) {
    return frame_of(composed("gradient:#f0f4ff-#4080c0", "logo:", W, H, W / 2 - W / 8, H / 2 - H / 8));
}

Result<EncodedFrame> YuvEncoder::encode(const Frame& frame) {
    std::vector<unsigned char> bytes;
    if (Status converted = yuv420p_convert(frame, bytes); !converted) return converted.error();
    return EncodedFrame(std::move(bytes));
}

FrameOutput FrameTally::output() {
    FrameOutput out;
    // With keep set no encoder is installed, so the frames reach the sink as JPEGs, which contact
    // sheets read back.
    if (!keep) out.encoder = &yuv;
    out.newFrameSink = tally_frame;
    out.repeatFrameSink = tally_frame;
    out.sinkHandle = this;
    return out;
}

Frame run_transition(int code, int W, int H, const Frame& canvas, Frame prev, FrameTally& tally) {
    FrameOutput output = tally.output();
    AnimationRequest request;
    request.code = code;
    request.W = W;
    request.H = H;
    // The request holds the canvas and output by pointer, so both must outlive the call.
    request.canvas = &canvas;
    request.output = &output;
    return animation_run(request, std::move(prev), nullptr).take_frame();
}

double peak_rss_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace corvane::bench
