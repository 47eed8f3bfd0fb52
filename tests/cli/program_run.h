#pragma once
// corvane-render run as a user runs it: the built program in a process group
// of its own (as a terminal starts it), with preferences and data folders of
// the test's own.
#include <sys/types.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/temp_folder.h"

namespace corvane::testing {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Sees the error output as it grows and may act on the running process; once
// it returns true it is not called again.
using ErrorTextWatch = std::function<bool(const std::string& err, pid_t pid)>;

// Runs corvane-render with `args` to its end, reading both of its outputs.
ProgramRun run_program(std::vector<std::string> args, const ErrorTextWatch& onErrorText = {});

// A test whose home, configuration, data and runtime folders are one fresh folder.
class ProgramTest : public ::testing::Test {
protected:
    TempFolder home;

    void SetUp() override;
};

}  // namespace corvane::testing
