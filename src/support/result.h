#pragma once
// Error records returned across module boundaries (nothing is thrown).
// `code` keeps the routine's documented failure value (0 or a negative
// number); `message` is the text shown to the user.
#include <optional>
#include <string>
#include <utility>

namespace corvane {

struct Error {
    int code = 0;
    std::string message;
};

// Success with nothing to return, or an Error.
class Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design
    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }
    const std::string& message() const { return error_->message; }

private:
    std::optional<Error> error_;
};

// A value, or an Error.
template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}      // NOLINT: implicit by design
    Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

    const Error& error() const { return error_; }
    const std::string& message() const { return error_.message; }
    Status status() const { return ok() ? Status() : Status(error_); }

private:
    std::optional<T> value_;
    Error error_;
};

}  // namespace corvane
