#pragma once
// A session of its own for every engine test: preferences and data folders
// inside a scratch folder, the real encoder and the private temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/temp_folder.h"
#include "../video/video_fixtures.h"
#include "engine/engine.h"

namespace corvane::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionSetup setup;
        setup.sources = {folder / "preferences.ini", folder / "data", folder / "desktop"};
        setup.exeDir = folder.path();
        setup.withEncoder = true;
        Result<std::unique_ptr<Session>> opened = open_session(setup);
        ASSERT_TRUE(opened.ok()) << opened.message();
        session = std::move(opened).value();
        session->random.seed(20240305);  // reproducible draws
    }

    // A small JPEG picture in the scratch folder.
    std::string picture(const std::string& name, const char* colour = "#3080c0", int width = 64, int height = 48) {
        const std::string path = folder / name;
        write_solid_jpeg(path, width, height, colour);
        return path;
    }

    // Adds pictures through the picture door; every one must be admitted.
    void add_pictures(int count, Admission admission = Admission::Recognised) {
        const std::string path = picture("p.jpg");
        for (int i = 0; i < count; ++i) ASSERT_TRUE(add_picture(*session, path, false, admission).ok());
    }

    TempFolder folder;
    std::unique_ptr<Session> session;
};

}  // namespace corvane::testing
