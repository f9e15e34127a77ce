#pragma once
// Routes the HTTP requests of the server's own port (the internet probe and whatever is added
// later) to handlers by method and path. Plain data in and out, so routes are testable without a
// socket.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace server {

struct HttpRequest {
    std::string method;
    // The target up to "?", and what follows it.
    std::string path;
    std::string query;
    // Some routes are for the machine's own tools only.
    bool fromLoopback = false;
    // The Authorization header, as sent.
    std::string authorization{};
    std::string body{};
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    // When set, the body is this file instead, sent from disk as it is read so that a large one
    // never sits in memory; its size is the Content-Length.
    std::string file{};
    // The methods the path is served with, for a 405.
    std::string allow{};
};

class HttpRouter {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Handlers run on the server's network threads, several at once.
    void Add(std::string method, std::string path, Handler handler);
    // For every path that starts with prefix and has no route of its own; the longest prefix
    // wins.
    void AddPrefix(std::string method, std::string prefix, Handler handler);
    // 405 with the methods that are served for a path that has routes for other methods only,
    // 404 for a path without a route; 500 when the handler throws. HEAD without a route of its
    // own is answered as GET, and the session leaves the body out.
    HttpResponse Handle(const HttpRequest& request) const;

    // Splits a request target into path and query.
    static std::pair<std::string, std::string> SplitTarget(std::string_view target);

private:
    const Handler* Find(const std::string& method, const std::string& path) const;
    // The methods with a route for the path, HEAD with GET, joined as Allow lists them.
    std::string AllowedFor(const std::string& path) const;

    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::map<std::pair<std::string, std::string>, Handler> prefixRoutes_;
};

}  // namespace server
