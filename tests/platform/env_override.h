#pragma once
// Sets environment variables for one test and restores them afterwards.
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

class EnvOverride {
public:
    EnvOverride() = default;
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;
    ~EnvOverride() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

    // Sets `name`, or removes it when `value` is nullptr.
    void set(const std::string& name, const char* value) {
        const char* old = ::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }
    void set(const std::string& name, const std::string& value) { set(name, value.c_str()); }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace corvane::testing
