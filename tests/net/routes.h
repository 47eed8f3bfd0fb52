#pragma once
// A scripted service with fixed answers per path, for the tests of the
// service clients: each path (query excluded) answers its body with 200, an
// unknown path answers 404. The requests seen are kept.
#include "scripted_server.h"

#include <map>
#include <string>

namespace corvane::testing {

class Routes {
public:
    Routes() : server_([this](const SeenRequest& request) { return answer(request); }) {}

    void set(const std::string& path, std::string body) {
        std::lock_guard guard(lock_);
        bodies_[path] = std::move(body);
    }
    std::string url(std::string_view path) const { return server_.url(path); }
    std::string base() const { return server_.url("/"); }
    // The paths asked for, query included, in order.
    std::vector<std::string> asked() const {
        std::vector<std::string> paths;
        for (const SeenRequest& request : server_.requests()) {
            std::string line = request_line(request);
            paths.push_back(line.substr(4, line.rfind(' ') - 4));
        }
        return paths;
    }

private:
    Reply answer(const SeenRequest& request) {
        std::string line = request_line(request);
        std::string path = line.substr(4, line.rfind(' ') - 4);
        path = path.substr(0, path.find('?'));
        std::lock_guard guard(lock_);
        auto found = bodies_.find(path);
        if (found == bodies_.end()) return Reply{{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}};
        return Reply{{ok_answer(found->second)}};
    }

    std::mutex lock_;
    std::map<std::string, std::string> bodies_;
    ScriptedServer server_;
};

}  // namespace corvane::testing
