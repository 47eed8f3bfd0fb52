/*
 * Runs the album sequencer on the caller's thread with a frame output whose two sinks both call
 * the caller's `take`. Frames are encoded as JPEG or as raw yuv420p, as the export's format asks.
 * No encoder process is involved.
 */
#include "engine/frame_export.h"

#include "video/frame_encoders.h"
#include "video/sequencer.h"

namespace corvane {
namespace {

// `handle` is the FrameExport that export_frames put into sinkHandle. A false answer from `take`
// passes back to the sequencer to end the stream.
bool take_frame(void* handle, const EncodedFrame& frame) {
    return static_cast<const FrameExport*>(handle)->take(frame.data(), frame.size());
}

}  // namespace

Status export_frames(const Album& album, const FontTable& fonts, const VideoPlan& plan,
                                const FrameExport& frames) {
    JpegFrameEncoder jpeg;
    Yuv420FrameEncoder yuv;
    FrameOutput output;
    output.encoder = frames.format == FrameFormat::Yuv420 ? static_cast<FrameEncoder*>(&yuv) : &jpeg;
    output.newFrameSink = take_frame;
    output.repeatFrameSink = take_frame;
    // The cast is only there to fit the untyped handle; take_frame casts it back to const before
    // using it.
    output.sinkHandle = const_cast<FrameExport*>(&frames);
    output.runMode = RunMode::Video;
    FrameStream stream;
    stream.settings = &album.settings;
    stream.fonts = &fonts;
    stream.output = &output;
    stream.onProblem = frames.onProblem;
    StreamControl control;
    control.limit = plan.pictureLimit;
    Result<StreamEnd> end = sequence_album(stream, album.pictures, control);
    // Only a sequencer error fails; the StreamEnd, including an end asked for by `take`, is
    // dropped and counts as success.
    if (!end) return end.error();
    return Status::success();
}

}  // namespace corvane
