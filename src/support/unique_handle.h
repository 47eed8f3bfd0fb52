#pragma once
// Move-only owner of a C handle (a wand, a file descriptor, an iconv
// descriptor, a socket, a child process...). `Release` is called once with
// the handle when the owner goes out of scope or is reset; `Null` is the
// value that owns nothing.
#include <cstddef>
#include <functional>
#include <utility>

namespace corvane {

template <typename T, auto Release, T Null = T{}>
class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    UniqueHandle(std::nullptr_t) noexcept {}  // NOLINT: "owns nothing", as for a smart pointer
    explicit UniqueHandle(T handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    T get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Null; }

    // Gives the handle up without releasing it.
    [[nodiscard]] T release() noexcept { return std::exchange(handle_, Null); }

    void reset(T handle = Null) noexcept {
        T old = std::exchange(handle_, handle);
        if (old != Null) std::invoke(Release, old);
    }

private:
    T handle_ = Null;
};

}  // namespace corvane
