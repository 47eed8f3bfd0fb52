/*
 * Tests Result and Status. A function returns either a value or an Error that has a kind and a
 * message, and a failed read_file keeps the system errno. Asking a result for the side it does not
 * hold ends the process with a message.
 */
#include "support/result.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/files.h"

namespace corvane {
namespace {

Result<int> parse_digit(char c) {
    // Both an Error and a plain int convert to Result<int>, so one return type carries either
    // outcome.
    if (c < '0' || c > '9') return Error{ErrorKind::Usage, "not a digit"};
    return c - '0';
}

TEST(Result, CarriesTheValueOrTheErrorWithItsKind) {
    Result<int> seven = parse_digit('7');
    ASSERT_TRUE(seven.ok());
    EXPECT_EQ(*seven, 7);
    EXPECT_TRUE(seven.status().ok());

    Result<int> letter = parse_digit('x');
    ASSERT_FALSE(letter.ok());
    EXPECT_EQ(letter.kind(), ErrorKind::Usage);
    EXPECT_EQ(letter.message(), "not a digit");
    // An error made without a failing system call carries errno 0.
    EXPECT_EQ(letter.error().sysErrno, 0);
    Status status = letter.status();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.kind(), ErrorKind::Usage);
}

TEST(Result, SystemFailuresKeepTheirErrno) {
    Result<std::string> missing = read_file("/nonexistent/corvane/file", 1024);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.kind(), ErrorKind::NotFound);
    EXPECT_EQ(missing.error().sysErrno, ENOENT);
}

TEST(ResultDeathTest, AskingTheWrongSideStopsTheProgramWithAMessageInEveryBuild) {
    Result<int> seven = parse_digit('7');
    Result<int> letter = parse_digit('x');
    Status success;
    // EXPECT_DEATH runs each statement in a child process and matches the message in its output,
    // so these stops do not end the test binary itself.
    EXPECT_DEATH((void)seven.error(), "a success has no error");
    EXPECT_DEATH((void)success.error(), "a success has no error");
    EXPECT_DEATH((void)*letter, "a failure has no value");
}

}  // namespace
}  // namespace corvane
