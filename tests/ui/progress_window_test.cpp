// The progress window over a job's life, and the page that plays a finished
// video in a browser.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "engine/play_video.h"
#include "ui/progress_window.h"
#include "ui_test_support.h"
#include "widget_driver.h"

namespace corvane::ui {
namespace {

using test::find_named;
using test::when_shown;

QString progress_text(const ProgressWindow& window) {
    // Reads the progress text from the QLabel that findChild returns.
    return window.findChild<QLabel*>()->text();
}

TEST(ProgressWindow, FollowsThePicturesAndStopsOnRequest) {
    ProgressWindow window(nullptr);
    int stopRequests = 0;
    QObject::connect(&window, &ProgressWindow::stop_requested, [&] { ++stopRequests; });
    QString atStart, atFive, stopText;
    int barValue = -1, barMaximum = -1;
    bool stopEnabled = true, escapeClosed = false;
    // The body runs once the window is shown inside run(12). It stores what it sees in locals, and
    // the EXPECTs check them after run returns.
    when_shown(&window, [&] {
        atStart = progress_text(window);
        window.picture_started(5);
        atFive = progress_text(window);
        // After picture_started(5) the bar stands at 4 of 12, one less than the picture in
        // progress.
        barValue = window.findChild<QProgressBar*>()->value();
        barMaximum = window.findChild<QProgressBar*>()->maximum();
        QTest::keyClick(&window, Qt::Key_Escape);
        escapeClosed = !window.isVisible();
        // find_named looks the button up by its text; after the click it reads 停止中... and is
        // disabled, which is why the lookup that follows uses the new text.
        find_named<QPushButton>(&window, "停止")->click();
        auto* stopping = find_named<QPushButton>(&window, "停止中...");
        stopText = stopping ? stopping->text() : QString();
        stopEnabled = stopping && stopping->isEnabled();
        // job_ended makes run return and hides the window; the result is stopped because that is
        // what is passed.
        window.job_ended(JobEnd::stopped);
    });
    EXPECT_EQ(window.run(12), JobEnd::stopped);
    EXPECT_EQ(atStart, "共 12 张图片，正在处理第 1 张。");
    EXPECT_EQ(atFive, "共 12 张图片，正在处理第 5 张。");
    EXPECT_EQ(barValue, 4);
    EXPECT_EQ(barMaximum, 12);
    EXPECT_FALSE(escapeClosed);
    EXPECT_EQ(stopRequests, 1);
    EXPECT_EQ(stopText, "停止中...");
    EXPECT_FALSE(stopEnabled);
    EXPECT_FALSE(window.isVisible());
    // After run, the button has its old text and is enabled again, so the window can run another
    // job.
    ASSERT_TRUE(find_named<QPushButton>(&window, "停止"));
    EXPECT_TRUE(find_named<QPushButton>(&window, "停止")->isEnabled());
}

TEST(ProgressWindow, TheCloseButtonStopsTheJobAsStopDoes) {
    ProgressWindow window(nullptr);
    int stopRequests = 0;
    QObject::connect(&window, &ProgressWindow::stop_requested, [&] { ++stopRequests; });
    bool openAfterClose = false;
    QString stopText;
    when_shown(&window, [&] {
        window.close();
        window.close();  // a second press while stopping asks nothing more
        openAfterClose = window.isVisible();
        auto* stopping = find_named<QPushButton>(&window, "停止中...");
        stopText = stopping ? stopping->text() : QString();
        window.job_ended(JobEnd::done);
    });
    // The job reported done, but run returns stopped because close had already asked for a stop.
    EXPECT_EQ(window.run(3), JobEnd::stopped);
    // openAfterClose was read after both close calls, so the window was still up while the job was
    // stopping.
    EXPECT_TRUE(openAfterClose);  // it stays until the job has ended
    EXPECT_EQ(stopRequests, 1);
    EXPECT_EQ(stopText, "停止中...");
}

TEST(ProgressWindow, OnlyAJobFinishedWithoutStopCountsAsDone) {
    ProgressWindow window(nullptr);
    when_shown(&window, [&] { window.job_ended(JobEnd::done); });
    EXPECT_EQ(window.run(2), JobEnd::done);
    when_shown(&window, [&] { window.job_ended(JobEnd::failed); });
    EXPECT_EQ(window.run(2), JobEnd::failed);
    // Stop pressed while the encoder was already finishing: no offer to play.
    when_shown(&window, [&] {
        find_named<QPushButton>(&window, "停止")->click();
        window.job_ended(JobEnd::done);
    });
    // A stop click followed by done still ends as stopped, so no offer to play follows.
    EXPECT_EQ(window.run(2), JobEnd::stopped);
    // A job that ended before the window ran does not leave it waiting.
    window.job_ended(JobEnd::done);
    // job_ended before run is remembered, and run returns done without waiting for another call.
    EXPECT_EQ(window.run(2), JobEnd::done);
    EXPECT_TRUE(find_named<QPushButton>(&window, "停止")->isEnabled());
}

TEST(ProgressWindow, DecliningTheOfferOpensNothing) {
    QTemporaryDir data;
    test::BoxRecorder answerer({Answer::No});
    // The arguments are the video, the data folder where play.html would be written, and an empty
    // string. Answering No shows one box and writes no page.
    offer_to_view_video(nullptr, "/nowhere/a.mp4", data.path().toStdString(), "");
    ASSERT_EQ(answerer.shown.size(), 1);
    EXPECT_EQ(answerer.shown[0].caption, "完成");
    EXPECT_EQ(answerer.shown[0].text, "视频文件已生成，是否要查看该视频？");
    EXPECT_FALSE(QFile::exists(data.filePath("play.html")));
}

// The desktop as xdg-open finds it on a display without a desktop
// environment: only the programs of the entries under `home`, and no web browser.
class BareDesktop {
public:
    // Points the XDG data and config paths at `home`, names a browser that does not exist, unsets
    // the desktop-session variables and sets DISPLAY. Each earlier value is saved first, nullopt
    // when the variable was unset, and the destructor puts them all back.
    explicit BareDesktop(const QString& home) {
        const QByteArray data = QFile::encodeName(home + "/data"), config = QFile::encodeName(home + "/config");
        const std::pair<const char*, QByteArray> values[] = {
            {"XDG_DATA_HOME", data},     {"XDG_DATA_DIRS", data},   {"XDG_CONFIG_HOME", config},
            {"XDG_CONFIG_DIRS", config}, {"BROWSER", "corvane-no-such-browser"}, {"XDG_CURRENT_DESKTOP", {}},
            {"DESKTOP_SESSION", {}},     {"KDE_FULL_SESSION", {}},  {"GNOME_DESKTOP_SESSION_ID", {}},
            {"DISPLAY", ":79"}};  // xdg-open looks at desktop entries only on a display
        for (const auto& [name, value] : values) {
            // The optional tells "unset" apart from "set but empty", so the destructor restores
            // each variable exactly as it found it.
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            // A null QByteArray, written {} in the table, means the variable is unset rather than
            // set to empty.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        // applications under the data folder is where desktop entries such as folders.desktop are
        // looked up.
        QDir().mkpath(home + "/data/applications");
        QDir().mkpath(home + "/config");
    }
    ~BareDesktop() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

void write_text(const QString& path, const QByteArray& text) {
    QFile file(path);
    // ASSERT_TRUE in this void helper returns only from the helper; the test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(ProgressWindow, WithoutPlayerOrBrowserTheAnswerSaysSoAndShowsTheFolderWhereItCan) {
    // The first pass has no way to open a folder. The second adds a folders.desktop entry for
    // inode/directory whose Exec is `true`, which succeeds without opening anything.
    for (const bool fileManager : {false, true}) {
        QTemporaryDir home, data, videos;
        BareDesktop desktop(home.path());
        if (fileManager) {
            // A desktop whose folders open in a program that succeeds.
            write_text(home.filePath("data/applications/folders.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Folders\nExec=true %f\nMimeType=inode/directory;\n");
            write_text(home.filePath("config/mimeapps.list"), "[Default Applications]\ninode/directory=folders.desktop\n");
        }
        const QString video = videos.filePath("album.mp4");
        // An empty file is enough, because only its existence and its path matter.
        write_text(video, "");
        // Yes to the offer; the second box is the answer about the missing player.
        test::BoxRecorder boxes({Answer::Yes});
        offer_to_view_video(nullptr, video.toStdString(), data.path().toStdString(), "");
        ASSERT_EQ(boxes.shown.size(), 2u) << fileManager;
        // Each message is filled with the video's path; the folder variant is expected only where
        // the folders entry exists.
        const QString expected = QString::fromUtf8(fileManager ? NO_VIEWER_FOLDER_SHOWN : NO_VIEWER).arg(video);
        EXPECT_EQ(boxes.shown[1].text, expected);
        EXPECT_TRUE(QFile::exists(data.filePath("play.html")));  // the page was tried first
    }
}

// Returns the program's standard output, or an empty string when it has not finished within
// timeoutMs; the process is then killed and waited for.
QString run_tool(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A name that HTML and addresses both have to escape.
const QString HOSTILE_NAME = QStringLiteral("a b&<c>'\"视频%#?.mp4");

TEST(PlayPage, ABrowserPlaysTheVideoWhateverItsName) {
    const QString chromium = QStringLiteral("/usr/bin/chromium");
    if (!QFile::exists(chromium)) GTEST_SKIP() << "chromium is not installed: the play page is not tried in a browser";
    QTemporaryDir folder;
    const QString video = folder.filePath(HOSTILE_NAME);
    // A 2-second 64 x 64 test pattern, encoded as H.264 in yuv420p so the browser can decode it.
    QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x64:rate=25",
                                 "-t", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", video});
    ASSERT_TRUE(QFile::exists(video));

    const QString page = folder.filePath("play.html");
    ASSERT_TRUE(write_play_page(page.toStdString(), video.toStdString(), "").ok());
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains("charset=utf-8"));

    // The page as written, plus a probe that reports what the video element learnt.
    html.replace("</body>",
                 "<script>var v=document.querySelector('video');"
                 "function put(){document.body.setAttribute('data-duration',String(v.duration));}"
                 "v.addEventListener('loadedmetadata',put);if(v.readyState>=1)put();"
                 "v.addEventListener('error',function(){document.body.setAttribute('data-error','1');});"
                 "</script></body>");
    const QString probe = folder.filePath("probe.html");
    QFile probeFile(probe);
    ASSERT_TRUE(probeFile.open(QIODevice::WriteOnly));
    probeFile.write(html.toUtf8());
    probeFile.close();

    QTemporaryDir profile;
    // A headless run with a throwaway profile and network extras switched off. The 10000 ms
    // virtual-time budget lets loading finish before --dump-dom prints the page, and the 90 s real
    // timeout gives up on a stuck browser.
    const QString dom = run_tool(chromium,
                                 {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                  "--user-data-dir=" + profile.path(), "--virtual-time-budget=10000", "--dump-dom",
                                  QUrl::fromLocalFile(probe).toString()},
                                 90000);
    ASSERT_FALSE(dom.isEmpty()) << "chromium gave no page";
    const auto duration = QRegularExpression(R"re(data-duration="([0-9.]+)")re").match(dom);
    ASSERT_TRUE(duration.hasMatch()) << dom.toStdString();
    // A duration of about 2 s shows the browser reached the file through its escaped name.
    EXPECT_NEAR(duration.captured(1).toDouble(), 2.0, 0.05);
    const auto title = QRegularExpression("<title>(.*)</title>").match(dom);
    ASSERT_TRUE(title.hasMatch());
    QString shownTitle = title.captured(1);
    // Undoes the three entity escapes that the dumped title can hold, so it can be compared with
    // the raw name.
    shownTitle.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    EXPECT_EQ(shownTitle, HOSTILE_NAME);
}

}  // namespace
}  // namespace corvane::ui
