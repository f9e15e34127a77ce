#include "server/HttpSession.h"

#include <gtest/gtest.h>

#include <string>

#include "LoopbackClient.h"
#include "RunningServer.h"

namespace server {

TEST(ServerHttpSessionTest, PingAnswers204AndUnknownPaths404OnOneConnection) {
    RunningServer running;
    LoopbackClient http(running.server.httpPort());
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
    good.SendRaw("GET /ping HTTP/1.0\r\n\r\n");
    const std::optional<std::string> answer = good.ReadUntil("\r\n\r\n");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.0 204")) << *answer;
}

}  // namespace server
