/*
 * Tests how pictures become video frames: sequence_picture makes one picture's frames, and
 * sequence_album walks the picture list in repeated passes up to a picture limit. The fixture
 * points a FrameStream at its own settings, font table and a FrameOutput that records each frame
 * with its repeat flag, and collects reported problems as file name and message. Given a count
 * pointer, sequence_picture only counts frames, writing nothing; without it the frames are written
 * and the last one is returned for the next picture to start from. sequence_album reports each
 * picture's running number through StreamControl, checks stopRequested, and ends as Finished,
 * Stopped, ConsumerGone or an error.
 */
#include "video/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "animations/animation_run.h"
#include "image/image.h"
#include "model/font_table.h"
#include "model/tables.h"
#include "video_fixtures.h"

namespace corvane {
namespace {

using testing::BLACK;
using testing::BLUE;
using testing::FrameRecorder;
using testing::RED;
using testing::Rgb;
using testing::WHITE;
using testing::frame_pixel;
using testing::near;
using testing::plain_item;

constexpr int SIZE = 256;  // the smallest video size the program allows
constexpr Rgb GREEN{0, 255, 0};

// True when this build draws the animation of `code`.
bool drawable(int code) { return generator_of(code) != nullptr; }

struct Sequencer : ::testing::Test {
    testing::TempFolder folder;
    ProjectSettings settings;
    FontTable fonts = build_font_table();
    FrameRecorder recorder;
    FrameOutput output = recorder.output();
    std::vector<std::pair<std::string, std::string>> problems;  // file name, message
    FrameStream stream;

    // stream keeps pointers to these fixture members, so the fixture must outlive every call that
    // uses it.
    void SetUp() override {
        settings.videoWidth = SIZE;
        settings.videoHeight = SIZE;
        set_pause_seconds(settings, 1.0f);  // 25 still frames
        stream.settings = &settings;
        stream.fonts = &fonts;
        stream.output = &output;
        stream.onProblem = [this](const ImageItem& item, const Error& problem) {
            problems.emplace_back(item.fileName, problem.message);
        };
    }

    std::string picture(const std::string& name, const char* colour) {
        std::string path = folder / name;
        testing::write_solid_jpeg(path, 64, 64, colour);
        return path;
    }

    ImageItem captioned(const std::string& path, const std::string& text) {
        ImageItem item = plain_item(path);
        item.caption.enabled = 1;
        item.caption.position = NEW_CAPTION_POSITION;
        item.caption.backgroundColor = windows_color(0x000000);
        item.caption.textColor = windows_color(0xffffff);
        // With no font installed the name is left empty; the caption tests skip in that case.
        item.caption.fontName = fonts.empty() ? "" : fonts.entries.front().displayName;
        item.caption.text = text;
        return item;
    }

    static Rgb centre(const testing::RecordedFrame& frame) { return frame_pixel(frame, SIZE / 2, SIZE / 2); }
};

TEST_F(Sequencer, CodesWithoutAnimationGiveOneNewFrameAndRepeats) {
    const std::string path = picture("red.jpg", "#ff0000");
    // Every code in this list, the negative one included, must give exactly the 25 still frames
    // with nothing before them.
    for (int code : {99, 93, 94, 150, -1}) {
        SCOPED_TRACE(code);
        recorder.frames.clear();
        int counted = -1;
        AnimationOutcome none = sequence_picture(stream, plain_item(path, code), Frame(), &counted);
        ASSERT_TRUE(none.done());
        EXPECT_TRUE(none.take_frame().empty());
        // With a pause of 1 s the count is the 25 still frames and no transition.
        EXPECT_EQ(counted, 25);
        EXPECT_TRUE(recorder.frames.empty()) << "counting writes nothing";

        Frame last = sequence_picture(stream, plain_item(path, code), Frame(), nullptr).take_frame();
        EXPECT_EQ(last.width(), SIZE);
        ASSERT_EQ(recorder.frames.size(), 25u);
        EXPECT_FALSE(recorder.frames[0].repeat);
        for (std::size_t i = 1; i < 25; ++i) {
            EXPECT_TRUE(recorder.frames[i].repeat);
            // Repeats carry the same bytes as the first frame, so a consumer may treat them as
            // that frame shown again.
            EXPECT_EQ(recorder.frames[i].jpeg, recorder.frames[0].jpeg);
        }
        EXPECT_TRUE(near(centre(recorder.frames[0]), RED));
        // The 64 x 64 picture sits in the middle of the 256 x 256 frame, so (2, 2) is canvas,
        // which is expected to be white by default.
        EXPECT_TRUE(near(frame_pixel(recorder.frames[0], 2, 2), WHITE)) << "fill colour around the picture";
    }
}

TEST_F(Sequencer, CountingDecodesNothing) {
    // A missing file is not noticed while counting.
    EXPECT_EQ(*picture_frame_count(settings, plain_item(folder / "gone.jpg")), 25);
    // The count of 25 comes from the pause alone, and no problem is reported for the file.
    EXPECT_TRUE(problems.empty());
}

TEST_F(Sequencer, UndecodablePictureKeepsItsFramesOnTheFillColourAndIsReported) {
    settings.fillColor = "#000000";
    ImageItem gone = captioned(folder / "gone.jpg", "Caption");
    bool read = true;
    // The picture still yields its 25 frames and a last frame, while read is set to false for the
    // caller.
    EXPECT_FALSE(sequence_picture(stream, gone, Frame(), nullptr, 0, &read).take_frame().empty());
    EXPECT_FALSE(read);
    ASSERT_EQ(recorder.frames.size(), 25u);
    // With the fill set to black, the centre shows the fill where the picture would have been.
    EXPECT_TRUE(near(centre(recorder.frames[0]), BLACK));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].first, "gone.jpg");
    EXPECT_EQ(problems[0].second, "图片读取失败:\r\n" + folder / "gone.jpg");
}

TEST_F(Sequencer, AnAlbumWithoutOneReadablePictureFailsOnceEachWasTried) {
    const ImageItem gone1 = plain_item(folder / "gone1.jpg"), gone2 = plain_item(folder / "gone2.jpg");
    const ImageItem kept = plain_item(picture("kept.jpg", "#ff0000"));
    struct Case {
        std::vector<ImageItem> pictures;
        int limit;
        bool made;
        std::size_t problems;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{gone1, gone2}, 6, false, 2},  // fails after the first pass, before repeating it
             {{gone1, gone2}, 1, false, 1},  // the limit ends the stream first
             {{gone1, kept, gone2}, 3, true, 2},
         }) {
        SCOPED_TRACE(c.pictures.size());
        problems.clear();
        StreamControl control;
        control.limit = c.limit;
        // Problems are counted per picture tried: limit 1 tries one, and the third case passes
        // through all three once, reporting both missing ones while the readable one lets the
        // album succeed.
        Result<StreamEnd> end = sequence_album(stream, c.pictures, control);
        EXPECT_EQ(end.ok(), c.made);
        if (!c.made) {
            // The failure is NotFound with the fixed message, checked only when no video could be
            // made.
            EXPECT_EQ(end.kind(), ErrorKind::NotFound);
            EXPECT_EQ(end.message(), NO_PICTURE_READABLE_MESSAGE);
        }
        EXPECT_EQ(problems.size(), c.problems);
    }
}

TEST_F(Sequencer, CaptionIsDrawnOnlyWithText) {
    if (fonts.empty()) GTEST_SKIP() << "no caption font installed";
    const std::string path = picture("green.jpg", "#00ff00");
    for (const ImageItem& item : {plain_item(path), captioned(path, ""), captioned(path, "字幕 Caption")})
        ASSERT_TRUE(sequence_picture(stream, item, Frame(), nullptr).done());
    // A project from a computer with other fonts: drawn with this computer's first font.
    ImageItem foreignFont = captioned(path, "字幕 Caption");
    foreignFont.caption.fontName = "方正舒体";
    ASSERT_TRUE(sequence_picture(stream, foreignFont, Frame(), nullptr).done());
    // Four items of 25 frames each: plain, empty caption, caption, and the caption in an unknown
    // font.
    ASSERT_EQ(recorder.frames.size(), 100u);
    // The unknown font falls back to the first font, so its frames match those of the same caption
    // drawn in that font.
    EXPECT_EQ(recorder.frames[75].jpeg, recorder.frames[50].jpeg);
    EXPECT_EQ(recorder.frames[25].jpeg, recorder.frames[0].jpeg) << "switched on but empty: no caption";
    EXPECT_NE(recorder.frames[50].jpeg, recorder.frames[0].jpeg);
    // Without animation the caption is there at once on every frame.
    EXPECT_FALSE(recorder.frames[50].repeat);
    // The first and last still of the captioned picture are identical, so no caption fade runs
    // without a transition.
    EXPECT_EQ(recorder.frames[74].jpeg, recorder.frames[50].jpeg);
    EXPECT_TRUE(problems.empty());
}

TEST_F(Sequencer, CaptionFadesInOverTheFirstThreeStillFrames) {
    const int code = 21;  // a wipe: transition frames, then the still frames
    if (!drawable(code)) GTEST_SKIP() << "animation " << code << " is not drawn by this build yet";
    if (fonts.empty()) GTEST_SKIP() << "no caption font installed";
    int counted = 0;
    ImageItem item = captioned(picture("blue.jpg", "#0000ff"), "字幕字幕字幕");
    item.animationIndex = code;
    ASSERT_TRUE(sequence_picture(stream, item, Frame(), &counted).done());
    ASSERT_FALSE(sequence_picture(stream, item, Frame(), nullptr).take_frame().empty());
    ASSERT_EQ(static_cast<int>(recorder.frames.size()), counted);
    // counted holds the transition frames plus the 25 stills, so the stills start at this index.
    const int transition = counted - 25;
    // The transition's frames and the three fading stills are new; the rest repeat the last.
    for (int i = 0; i < counted; ++i)
        EXPECT_EQ(recorder.frames[static_cast<std::size_t>(i)].repeat, i >= transition + 3) << i;
    const auto& stills = recorder.frames;
    const std::size_t first = static_cast<std::size_t>(transition);
    // Three different stills mark the caption's fade; from the fourth on the picture is unchanged.
    EXPECT_NE(stills[first].jpeg, stills[first + 1].jpeg);
    EXPECT_NE(stills[first + 1].jpeg, stills[first + 2].jpeg);
    EXPECT_EQ(stills[first + 3].jpeg, stills[first + 2].jpeg);
}

// The mean difference of one channel between two frames of one size.
double mean_difference(const Frame& a, const Frame& b) {
    // Sums absolute byte differences over each row's width x 4 channels and divides by the number
    // of bytes, giving the mean change per channel value: frames differing by 6 in every byte give
    // 6.0. b is read with a's dimensions, so both must be the same size.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x) sum += std::abs(a.row(y)[x] - b.row(y)[x]);
    return sum / (4.0 * a.width() * a.height());
}

TEST_F(Sequencer, MovingHoldGlidesOnFromTheAnimationWithoutEdgesOrJumps) {
    // A picture with detail everywhere, covering the frame, on a white fill that must never show.
    const std::string path = folder / "texture.png";
    // Every pixel differs from its neighbours, so any shift of the picture changes the mean
    // difference and any uncovered edge shows as the white fill.
    MagickWandPtr texture = testing::pixel_image(SIZE, SIZE, [](int x, int y) {
        return Rgb{128 + static_cast<int>(90 * std::sin(x / 7.0)), 128 + static_cast<int>(90 * std::sin(y / 5.0)),
                   128 + static_cast<int>(90 * std::sin((x + y) / 9.0))};
    });
    ASSERT_TRUE(image_write_file(texture.get(), path).ok());
    for (int code : {ANIM_NONE, 21}) {
        if (!drawable(code)) continue;
        SCOPED_TRACE(code);
        const ImageItem item = plain_item(path, code);
        settings.imageMotion = false;
        const int still = *picture_frame_count(settings, item);
        settings.imageMotion = true;
        // The recorded run with motion on is checked against the count taken with it off, so the
        // two counts must agree.
        ASSERT_EQ(*picture_frame_count(settings, item), still) << "motion changes no frame count";

        recorder.frames.clear();
        const Frame last = sequence_picture(stream, item, Frame(), nullptr, 0).take_frame();
        ASSERT_EQ(static_cast<int>(recorder.frames.size()), still);
        // From the transition's last frame (the hold's first view) to the end.
        const int first = std::max(still - settings.pauseFrames - 1, 0);
        Frame before = testing::to_frame(testing::decode_frame(recorder.frames[static_cast<std::size_t>(first)]).get());
        for (int i = first + 1; i < still; ++i) {
            const testing::RecordedFrame& recorded = recorder.frames[static_cast<std::size_t>(i)];
            // With motion no still frame is a repeat: each one is drawn anew.
            EXPECT_FALSE(recorded.repeat) << i;
            Frame frame = testing::to_frame(testing::decode_frame(recorded).get());
            const double change = mean_difference(before, frame);
            EXPECT_GT(change, 0.0) << "frame " << i << " stands still";
            EXPECT_LT(change, 6.0) << "frame " << i << " jumps";
            // The four corners and the top middle must show picture, not the white fill, on every
            // frame of the glide.
            for (auto [x, y] : {std::pair{0, 0}, {SIZE - 1, 0}, {0, SIZE - 1}, {SIZE - 1, SIZE - 1}, {SIZE / 2, 0}})
                EXPECT_FALSE(near(frame_pixel(recorded, x, y), WHITE, 30)) << "an edge at frame " << i;
            before = std::move(frame);
        }
        EXPECT_EQ(mean_difference(before, last), 0.0) << "the next picture starts from the last moving frame";
    }
}

struct AlbumRun {
    std::vector<int> numbers;        // onPicture calls
    std::vector<std::size_t> starts;  // recorder size at each picture's start
};

TEST_F(Sequencer, RepeatsTheListUpToTheLimit) {
    const std::vector<ImageItem> pictures = {plain_item(picture("1.jpg", "#ff0000")),
                                             plain_item(picture("2.jpg", "#00ff00")),
                                             plain_item(picture("3.jpg", "#0000ff"))};
    // With no loop animation each pass repeats the pictures' own 25 frames.
    settings.loopAnimationIndex = ANIM_NONE;
    AlbumRun run;
    StreamControl control;
    control.limit = 7;
    // n counts pictures across passes, 1 to 7, not positions in the list; the recorder size marks
    // where each picture's frames begin.
    control.onPicture = [&](int n) {
        run.numbers.push_back(n);
        run.starts.push_back(recorder.frames.size());
    };
    Result<StreamEnd> end = sequence_album(stream, pictures, control);
    ASSERT_TRUE(end.ok()) << end.message();
    EXPECT_EQ(*end, StreamEnd::Finished);
    EXPECT_EQ(run.numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(recorder.frames.size(), 7u * 25u);
    const Rgb expected[] = {RED, GREEN, BLUE, RED, GREEN, BLUE, RED};
    // Pictures 4 and 7 start the second and third passes, so the colours cycle red, green, blue.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(near(centre(recorder.frames[run.starts[i]]), expected[i])) << i;
}

TEST_F(Sequencer, RepeatedPassesStartWithTheLoopAnimation) {
    settings.loopAnimationIndex = 31;
    const ImageItem first = plain_item(picture("1.jpg", "#ff0000"));
    // loop_substitute gives an item only for a picture without its own animation, and nothing when
    // the loop code is ANIM_NONE.
    std::optional<ImageItem> looped = loop_substitute(first, 31);
    ASSERT_TRUE(looped);
    EXPECT_EQ(looped->animationIndex, 31);
    EXPECT_EQ(looped->animationName, "淡入淡出");
    EXPECT_FALSE(loop_substitute(first, ANIM_NONE));
    EXPECT_FALSE(loop_substitute(plain_item(first.path, 5), 31)) << "a picture's own animation is kept";
    if (!drawable(31)) GTEST_SKIP() << "the fade is not drawn by this build yet";

    const std::vector<ImageItem> pictures = {first, plain_item(picture("2.jpg", "#00ff00")),
                                             plain_item(picture("3.jpg", "#0000ff"))};
    // The fade's own frames: the looped picture's count minus its 25 stills.
    const int fade = *picture_frame_count(settings, *looped) - 25;
    ASSERT_GT(fade, 0);
    AlbumRun run;
    StreamControl control;
    control.limit = 7;
    control.onPicture = [&](int) { run.starts.push_back(recorder.frames.size()); };
    ASSERT_EQ(*sequence_album(stream, pictures, control), StreamEnd::Finished);
    // A final size closes the seventh picture's span, so seven lengths can be taken from eight
    // marks.
    run.starts.push_back(recorder.frames.size());
    // The fade lengthens only the first picture of each later pass, pictures 4 and 7.
    const int lengths[] = {25, 25, 25, 25 + fade, 25, 25, 25 + fade};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(static_cast<int>(run.starts[i + 1] - run.starts[i]), lengths[i]) << i;
    EXPECT_EQ(pictures[0].animationIndex, ANIM_NONE) << "the stored picture is not changed";
}

TEST_F(Sequencer, StopsBeforeThePictureAfterTheRequest) {
    const std::vector<ImageItem> pictures = {plain_item(picture("1.jpg", "#ff0000")),
                                             plain_item(picture("2.jpg", "#00ff00"))};
    settings.loopAnimationIndex = ANIM_NONE;
    bool stop = false;
    std::vector<int> numbers;
    StreamControl control;
    control.limit = 10;
    control.stopRequested = [&] { return stop; };
    control.onPicture = [&](int n) {
        numbers.push_back(n);
        if (n == 3) stop = true;  // asked while the third picture is being made
    };
    // The third picture is finished before the stop takes effect, giving 3 x 25 frames and no
    // fourth picture.
    EXPECT_EQ(*sequence_album(stream, pictures, control), StreamEnd::Stopped);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder.frames.size(), 3u * 25u);
}

TEST_F(Sequencer, RefusingSinkEndsTheStream) {
    const std::vector<ImageItem> pictures = {plain_item(picture("1.jpg", "#ff0000")),
                                             plain_item(picture("2.jpg", "#00ff00")),
                                             plain_item(picture("3.jpg", "#0000ff"))};
    for (int refuseAfter : {0, 30}) {
        // The recorder accepts refuseAfter frames and refuses the rest; with 30 the refusal falls
        // on the sixth frame of picture 2, so 30 / 25 + 1 = 2 pictures are begun.
        FrameRecorder refusing(refuseAfter);
        // stream holds a pointer to output, so reassigning it sends the frames to the refusing
        // recorder.
        output = refusing.output();
        std::vector<int> numbers;
        StreamControl control;
        control.limit = 3;
        control.onPicture = [&](int n) { numbers.push_back(n); };
        EXPECT_EQ(*sequence_album(stream, pictures, control), StreamEnd::ConsumerGone);
        EXPECT_EQ(static_cast<int>(numbers.size()), refuseAfter / 25 + 1) << "no picture after the refusal";
        EXPECT_EQ(static_cast<int>(refusing.frames.size()), refuseAfter);
    }
}

TEST_F(Sequencer, NothingToMakeEndsAtOnce) {
    StreamControl control;
    control.limit = 5;
    // An empty list ends Finished at once, and so does a limit of 0 with a picture, writing no
    // frame.
    EXPECT_EQ(*sequence_album(stream, {}, control), StreamEnd::Finished);
    control.limit = 0;
    EXPECT_EQ(*sequence_album(stream, {plain_item(picture("1.jpg", "#ff0000"))}, control), StreamEnd::Finished);
    EXPECT_TRUE(recorder.frames.empty());
}

}  // namespace
}  // namespace corvane
