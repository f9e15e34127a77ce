/*
 * Picks the handler for an HTTP request and turns the failures around it into plain answers.
 * Handle() looks for an exact route, then for the longest matching prefix, and for HEAD repeats
 * the search as GET. Only when nothing is found does it collect the path's other methods, to tell
 * 405 from 404.
 */
#include "server/HttpRouter.h"

#include <exception>
#include <set>

#include "engine/core/Log.h"

namespace server {

// Adding the same method and path again replaces the earlier handler.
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
        // With prefixes "/a/" and "/a/b/", the path "/a/b/c" goes to the second, as 5 characters
        // beat 3. The null check lets an empty prefix match too, since its length of 0 is not
        // greater than foundLength.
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
        std::string allow = AllowedFor(request.path);
        if (!allow.empty()) {
            return {405, "text/plain", "method not allowed\n", {}, std::move(allow)};
        }
        return {404, "text/plain", "not found\n"};
    }
    try {
        return (*handler)(request);
    } catch (const std::exception& e) {
        engine::Log::Error("http " + request.method + " " + request.path + " failed: " + e.what());
        return {500, "text/plain", "server error\n"};
    }
}

std::string HttpRouter::AllowedFor(const std::string& path) const {
    // The set sorts and removes duplicates: routes for POST and GET give "GET, HEAD, POST".
    std::set<std::string> methods;
    for (const auto& [key, handler] : routes_) {
        if (key.second == path) {
            methods.insert(key.first);
        }
    }
    for (const auto& [key, handler] : prefixRoutes_) {
        if (path.starts_with(key.second)) {
            methods.insert(key.first);
        }
    }
    if (methods.contains("GET")) {
        methods.insert("HEAD");
    }
    std::string allow;
    for (const std::string& method : methods) {
        allow += (allow.empty() ? "" : ", ") + method;
    }
    return allow;
}

std::pair<std::string, std::string> HttpRouter::SplitTarget(std::string_view target) {
    // Only the first "?" splits, so "/a?b?c" gives "/a" and "b?c".
    const size_t mark = target.find('?');
    if (mark == std::string_view::npos) {
        return {std::string(target), {}};
    }
    return {std::string(target.substr(0, mark)), std::string(target.substr(mark + 1))};
}

}  // namespace server
