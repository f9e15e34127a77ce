/*
 * Sends raw HTTP text to a running server and checks the status line, the headers and whether the
 * connection stays open. Answers are read up to the blank line that ends their headers. A plain
 * HTTP/1.1 ping leaves the connection ready for another request, while the faulty requests are
 * answered and then cut off.
 */
#include "server/HttpSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackClient.h"
#include "RunningServer.h"

namespace server {

TEST(ServerHttpSessionTest, PingAnswers204AndUnknownPaths404OnOneConnection) {
    RunningServer running;
    LoopbackClient http(running.server.httpPort());
    // HTTP/1.1 keeps a connection open unless told otherwise, and the second request below relies
    // on that.
    http.SendRaw("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::optional<std::string> ping = http.ReadUntil("\r\n\r\n");
    ASSERT_TRUE(ping);
    EXPECT_TRUE(ping->starts_with("HTTP/1.1 204 No Content\r\n")) << *ping;

    http.SendRaw("GET /nowhere?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    const std::optional<std::string> missing = http.ReadUntil("\r\n\r\n");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->starts_with("HTTP/1.1 404 Not Found\r\n")) << *missing;
    EXPECT_TRUE(http.WaitClosed());
}

TEST(ServerHttpSessionTest, AMalformedRequestClosesOnlyItsConnection) {
    RunningServer running;
    LoopbackClient bad(running.server.httpPort());
    bad.SendRaw("NOT HTTP AT ALL\r\n\r\n");
    EXPECT_TRUE(bad.WaitClosed());

    LoopbackClient good(running.server.httpPort());
    // HTTP/1.0 requires no Host header, and the answer carries the same version as the request.
    good.SendRaw("GET /ping HTTP/1.0\r\n\r\n");
    const std::optional<std::string> answer = good.ReadUntil("\r\n\r\n");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.0 204")) << *answer;
}

TEST(ServerHttpSessionTest, RequestsThatDoNotArriveAsTheyShouldAreAnsweredThenClosed) {
    struct Case {
        std::string request;
        std::string status;
        // Text the answer must also contain. Left empty it is found at position 0, so the check
        // passes for cases that ask for nothing more.
        std::string header = {};
    };
    // The 408 case lacks the final blank line, so its headers never end and the server has to give
    // up waiting. The 413 case announces 70000 bytes but sends none, so the announced length alone
    // must be enough to refuse it. The 431 case carries one header value of 9000 characters.
    const std::vector<Case> cases = {
        {"NOT HTTP AT ALL\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"GET /ping HTTP/1.1\r\nHost: a\r\nContent-Length: x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"POST /ping HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n",
         "HTTP/1.1 405 Method Not Allowed", "Allow: GET, HEAD\r\n"},
        {"DELETE /stats/summary HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 405 Method Not Allowed",
         "Allow: GET, HEAD\r\n"},
        {"GET /ping HTTP/1.1\r\nHost: a\r\n", "HTTP/1.1 408 Request Timeout"},
        {"GET /ping HTTP/1.1\r\nHost: a\r\nContent-Length: 70000\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"GET /ping HTTP/1.1\r\nHost: a\r\nX-Big: " + std::string(9000, 'x') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
    };
    ServerConfig config = RunningServer::LoopbackConfig();
    // The 408 case and the idle connection at the end both sit out a timeout, so a short one keeps
    // the test quick.
    config.loginTimeoutMs = 200;
    RunningServer running(config);
    for (const Case& sent : cases) {
        // Names the request in a failure message, cut short because one of them runs past 9000
        // characters.
        SCOPED_TRACE(sent.request.substr(0, 60));
        LoopbackClient http(running.server.httpPort());
        http.SendRaw(sent.request);
        const std::optional<std::string> answer = http.ReadUntil("\r\n\r\n");
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->starts_with(sent.status + "\r\n")) << *answer;
        EXPECT_NE(answer->find("Connection: close\r\n"), std::string::npos) << *answer;
        EXPECT_NE(answer->find(sent.header), std::string::npos) << *answer;
        EXPECT_TRUE(http.WaitClosed());
    }
    // A connection kept alive that sends nothing more is closed without an answer.
    LoopbackClient idle(running.server.httpPort());
    idle.SendRaw("GET /ping HTTP/1.1\r\nHost: a\r\n\r\n");
    ASSERT_TRUE(idle.ReadUntil("\r\n\r\n"));
    // No request had been started, so the timeout ends in silence here, unlike the half-sent
    // request above that gets a 408.
    EXPECT_EQ(idle.ReadUntil("\r\n\r\n"), std::nullopt);
    EXPECT_TRUE(idle.WaitClosed());
}

}  // namespace server
