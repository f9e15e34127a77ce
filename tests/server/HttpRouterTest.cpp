/*
 * Tests the router without sockets: handlers are added to an HttpRouter, and Handle is called with
 * hand-built requests made of method, path, query and a loopback flag. The cases settle which
 * route wins, how HEAD leans on GET, and which status comes back when nothing fits or a handler
 * throws.
 */
#include "server/HttpRouter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/LogCapture.h"

namespace server {

TEST(ServerHttpRouterTest, RoutesByMethodAndPathAndAnswers405Or404Otherwise) {
    HttpRouter router;
    router.Add("GET", "/ping", [](const HttpRequest&) { return HttpResponse{204, {}, {}}; });
    router.Add("GET", "/echo", [](const HttpRequest& request) {
        return HttpResponse{200, "text/plain",
                            request.query + (request.fromLoopback ? " local" : " remote")};
    });
    EXPECT_EQ(router.Handle({"GET", "/ping", "", false}).status, 204);
    EXPECT_EQ(router.Handle({"GET", "/echo", "a=1", true}).body, "a=1 local");
    const HttpResponse post = router.Handle({"POST", "/ping", "", false});
    // The path is known, so the wrong method gives 405 and not 404. HEAD is listed although only
    // GET was added.
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.allow, "GET, HEAD");
    router.Add("DELETE", "/ping", [](const HttpRequest&) { return HttpResponse{204, {}, {}}; });
    // DELETE was added last yet is listed first: the methods come in alphabetical order, not in
    // order of registration.
    EXPECT_EQ(router.Handle({"PUT", "/ping", "", false}).allow, "DELETE, GET, HEAD");
    EXPECT_EQ(router.Handle({"POST", "/nowhere", "", false}).status, 404);
    // Exact routes match the whole path, so a trailing slash makes it a different one.
    EXPECT_EQ(router.Handle({"GET", "/ping/", "", false}).status, 404);
    EXPECT_EQ(router.Handle({"GET", "/", "", false}).status, 404);
}

TEST(ServerHttpRouterTest, AFailingHandlerAnswers500) {
    LogCapture log;
    HttpRouter router;
    router.Add("GET", "/fail",
               [](const HttpRequest&) -> HttpResponse { throw std::runtime_error("disk gone"); });
    // The exception must not escape Handle; its text goes to the log.
    EXPECT_EQ(router.Handle({"GET", "/fail", "", false}).status, 500);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "http GET /fail failed: disk gone"));
}

TEST(ServerHttpRouterTest, SplitsTheTargetAtTheFirstQuestionMark) {
    EXPECT_EQ(HttpRouter::SplitTarget("/ping"), (std::pair<std::string, std::string>{"/ping", ""}));
    // A later question mark belongs to the query, so "/a?b=1?c" gives "b=1?c".
    EXPECT_EQ(HttpRouter::SplitTarget("/a?b=1?c"),
              (std::pair<std::string, std::string>{"/a", "b=1?c"}));
    EXPECT_EQ(HttpRouter::SplitTarget("?x"), (std::pair<std::string, std::string>{"", "x"}));
}

TEST(ServerHttpRouterTest, PrefixRoutesTakeWhatHasNoExactRouteAndHeadFallsBackToGet) {
    HttpRouter router;
    // Makes handlers that answer with a fixed word, so the body tells which route was taken.
    const auto answer = [](std::string body) {
        return [body](const HttpRequest&) { return HttpResponse{200, "text/plain", body}; };
    };
    router.Add("GET", "/files/index", answer("exact"));
    router.AddPrefix("GET", "/files/", answer("files"));
    router.AddPrefix("GET", "/files/big/", answer("big"));
    EXPECT_EQ(router.Handle({"GET", "/files/index", "", false}).body, "exact");
    EXPECT_EQ(router.Handle({"GET", "/files/a/b", "", false}).body, "files");
    EXPECT_EQ(router.Handle({"GET", "/files/big/a", "", false}).body, "big");
    // The GET handler's body is still there: the router does not strip it for HEAD.
    EXPECT_EQ(router.Handle({"HEAD", "/files/a", "", false}).body, "files");
    // The prefix ends in a slash, so the bare folder name falls outside it.
    EXPECT_EQ(router.Handle({"GET", "/files", "", false}).status, 404);
    EXPECT_EQ(router.Handle({"POST", "/files/a", "", false}).status, 405);
    EXPECT_EQ(router.Handle({"POST", "/files/a", "", false}).allow, "GET, HEAD");
    EXPECT_EQ(router.Handle({"POST", "/other", "", false}).status, 404);
}

}  // namespace server
