#pragma once
// Finding the real widgets by their accessible names, answering message boxes
// without a modal loop, and small picture files made on the spot.
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/message_box.h"

namespace corvane::ui::test {

// The one widget of type T under `root` whose accessible name is `name`.
template <typename T>
T* find_named(QWidget* root, const QString& name) {
    std::vector<T*> found;
    for (T* widget : root->findChildren<T*>())
        if (widget->accessibleName() == name) found.push_back(widget);
    EXPECT_EQ(found.size(), 1u) << "widgets named " << name.toStdString();
    return found.empty() ? nullptr : found.front();
}

// Records every box and answers each with the next of `answers` (then Ok /
// the last answer).
class BoxRecorder {
public:
    explicit BoxRecorder(std::vector<Answer> answers = {})
        : answers_(std::move(answers)), answerer_([this](const MessageRequest& request) {
              shown.push_back(request);
              if (answers_.empty()) return Answer::Ok;
              Answer next = answers_.front();
              if (answers_.size() > 1) answers_.erase(answers_.begin());
              return next;
          }) {}

    QStringList texts() const {
        QStringList all;
        for (const MessageRequest& request : shown) all << request.text;
        return all;
    }

    std::vector<MessageRequest> shown;

private:
    std::vector<Answer> answers_;
    ScopedMessageAnswerer answerer_;
};

// A small picture file in `dir`, of one colour.
inline std::string make_picture(const QTemporaryDir& dir, const QString& name, QColor color = Qt::darkCyan,
                                QSize size = QSize(64, 48)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path.toStdString();
}

}  // namespace corvane::ui::test

#include <memory>

#include <QDir>
#include <QTest>

#include "ui/desktop_app.h"
#include "ui/project_commands.h"

namespace corvane::ui::test {

// A desktop program over a private folder: one caption font, its own
// temporary and preferences files, no web address.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.fonts.entries = {{"黑体", "/nonexistent/SIMHEI.TTF"}, {"楷体", "/nonexistent/SIMKAI.TTF"}};
        state.paths.tempDir = dir.filePath(QStringLiteral("temp")).toStdString();
        QDir().mkpath(QString::fromStdString(state.paths.tempDir));
        state.paths.preferencesFile = dir.filePath(QStringLiteral("preferences.ini")).toStdString();
        state.preferences.folders.projectDir = dir.path().toStdString();
        app = std::make_unique<DesktopApp>(state, ScreenFacts{}, 38);
        // A confirmed exit would end the one application object every test
        // shares: its later modal loops would return at once.
        QObject::disconnect(&app->project(), &ProjectCommands::exit_confirmed, app.get(), nullptr);
        app->window().show();
        app->window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&app->window()));
    }

    MainWindow& window() { return app->window(); }
    ImageItem picture(const std::string& path) {
        ImageItem item;
        item.path = path;
        item.fileName = path.substr(path.rfind('/') + 1);
        return item;
    }

    QTemporaryDir dir;
    DesktopState state;
    std::unique_ptr<DesktopApp> app;
};

}  // namespace corvane::ui::test
