#include "server/HttpRouter.h"

#include <exception>

#include "engine/core/Log.h"

namespace server {

void HttpRouter::Add(std::string method, std::string path, Handler handler) {
    routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

void HttpRouter::AddPrefix(std::string method, std::string prefix, Handler handler) {
    prefixRoutes_[{std::move(method), std::move(prefix)}] = std::move(handler);
}

const HttpRouter::Handler* HttpRouter::Find(const std::string& method,
                                            const std::string& path) const {
    if (const auto route = routes_.find({method, path}); route != routes_.end()) {
        return &route->second;
    }
    const Handler* found = nullptr;
    size_t foundLength = 0;
    for (const auto& [key, handler] : prefixRoutes_) {
        if (key.first == method && path.starts_with(key.second) &&
            (found == nullptr || key.second.size() > foundLength)) {
            found = &handler;
            foundLength = key.second.size();
        }
    }
    return found;
}

HttpResponse HttpRouter::Handle(const HttpRequest& request) const {
    const Handler* handler = Find(request.method, request.path);
    if (handler == nullptr && request.method == "HEAD") {
        handler = Find("GET", request.path);
    }
    if (handler == nullptr) {
        return {404, "text/plain", "not found\n"};
    }
    try {
        return (*handler)(request);
    } catch (const std::exception& e) {
        engine::Log::Error("http " + request.method + " " + request.path + " failed: " + e.what());
        return {500, "text/plain", "server error\n"};
    }
}

std::pair<std::string, std::string> HttpRouter::SplitTarget(std::string_view target) {
    const size_t mark = target.find('?');
    if (mark == std::string_view::npos) {
        return {std::string(target), {}};
    }
    return {std::string(target.substr(0, mark)), std::string(target.substr(mark + 1))};
}

}  // namespace server
