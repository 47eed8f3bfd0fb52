#pragma once
// Error records returned across module boundaries (nothing is thrown).
// An Error says what kind of failure it is (the thing callers branch on),
// the text shown to the user, and the system's errno when one caused it.
// Never recognise an error by its text: branch on `kind`.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "support/language.h"

namespace corvane {

enum class ErrorKind {
    Failed,       // no finer kind applies; the message says what went wrong
    Usage,        // the caller's request is malformed or out of range
    NotFound,     // a file, folder, program or entry that does not exist
    Io,           // reading, writing, creating or removing failed (see sysErrno)
    Format,       // content that is not what it claims to be (picture, project, answer)
    Unsupported,  // well-formed but not accepted here (a format, a colour model, an encoding)
    Animated,     // an animated picture where a still one is wanted
    Limit,        // larger or more than allowed (size, count, time, memory)
    Network,      // name resolution, connection or transfer failed
    ThreadStart,  // a worker thread could not be started
    Stopped,      // the user or the consumer stopped the work
};

// The text of every ThreadStart error.
inline constexpr const char* THREAD_START_FAILED_MESSAGE = N_("启动线程失败");

struct Error {
    ErrorKind kind = ErrorKind::Failed;
    std::string message;
    int sysErrno = 0;  // 0 when no system call failed
};

// Asking a Status or Result for the side it does not hold is a programming
// error: the program says so on stderr and stops, in every build type.
inline void check_result_use(bool holds, const char* misuse) {
    if (holds) return;
    std::fprintf(stderr, "corvane: %s\n", misuse);
    std::abort();
}

// Success with nothing to return, or an Error.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design
    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only for a failure.
    const Error& error() const {
        check_result_use(error_.has_value(), "a success has no error");
        return *error_;
    }
    ErrorKind kind() const { return error().kind; }
    const std::string& message() const { return error().message; }

private:
    std::optional<Error> error_;
};

// A value, or an Error.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}      // NOLINT: implicit by design
    Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only for a success.
    T& value() & { return checked(); }
    const T& value() const& { return checked(); }
    T&& value() && { return std::move(checked()); }
    T* operator->() { return &checked(); }
    const T* operator->() const { return &checked(); }
    T& operator*() & { return checked(); }
    const T& operator*() const& { return checked(); }

    // Only for a failure.
    const Error& error() const {
        check_result_use(!value_.has_value(), "a success has no error");
        return error_;
    }
    ErrorKind kind() const { return error().kind; }
    const std::string& message() const { return error().message; }
    Status status() const { return ok() ? Status() : Status(error_); }

private:
    T& checked() {
        check_result_use(value_.has_value(), "a failure has no value");
        return *value_;
    }
    const T& checked() const {
        check_result_use(value_.has_value(), "a failure has no value");
        return *value_;
    }

    std::optional<T> value_;
    Error error_;
};

}  // namespace corvane
