#include "server/HttpRouter.h"

#include <exception>

#include "engine/core/Log.h"

void HttpRouter::Add(std::string method, std::string path, Handler handler) {
    routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

HttpResponse HttpRouter::Handle(const HttpRequest& request) const {
    const auto route = routes_.find({request.method, request.path});
    if (route == routes_.end()) {
        return {404, "text/plain", "not found\n"};
    }
    try {
        return route->second(request);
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
