/*
 * Checks the support team's HTTP routes by handing requests straight to the router, with no socket
 * involved. The fixture stores one open ticket from a device and keeps its id as text for building
 * paths. Ask fills in a local request with the right token unless told otherwise, so a test varies
 * only the part it is about. Access is checked both on the Allowed function alone and through the
 * router; the other tests follow a ticket from listing to closing and pin the status codes of bad
 * requests.
 */
#include "server/SupportRoutes.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/LogCapture.h"

namespace server {

namespace {

constexpr int64_t kNow = 1614953220000;

class SupportRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.Open(":memory:", error)) << error;
        // The token is set before Register receives the config, so the routes have it from the
        // start.
        config.supportToken = "s3cret-team-token";
        SupportRoutes::Register(router, store, config);
        ASSERT_TRUE(store.Create("device-a", "Colors", "It does not fill", kNow, 3, error));
        // No state filter is given here, whereas Tickets(true) further down asks for the open
        // ones. at(0) throws on an empty list, so a missing ticket stops the test at once.
        id = std::to_string(store.Tickets(std::nullopt, error)->at(0).id);
    }
    HttpResponse Ask(const std::string& method, const std::string& target,
                     const std::string& body = {},
                     const std::string& authorization = "Bearer s3cret-team-token") {
        HttpRequest request;
        request.method = method;
        // Splits a target such as "/support/tickets?status=open" into its path and its query,
        // assigning both request fields in one step.
        std::tie(request.path, request.query) = HttpRouter::SplitTarget(target);
        request.fromLoopback = true;
        request.authorization = authorization;
        request.body = body;
        return router.Handle(request);
    }
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of a
    // parse error thrown out of the test.
    static nlohmann::json Json(const HttpResponse& response) {
        return nlohmann::json::parse(response.body, nullptr, false);
    }

    LogCapture log;
    TicketStore store;
    ServerConfig config;
    HttpRouter router;
    std::string id;
};

TEST_F(SupportRoutesTest, OnlyTheTokenFromThisMachineOpensTheRoutes) {
    struct Case {
        const char* authorization;
        bool loopback;
        bool remoteAccess;
        bool allowed;
    };
    // The scheme's case does not matter, but the token must match exactly: one changed last letter
    // or one extra character is refused. The third and fourth rows differ only in remoteAccess,
    // which decides whether the right token may come from another machine.
    for (const Case& c :
         {Case{"Bearer s3cret-team-token", true, false, true},
          Case{"bearer s3cret-team-token", true, false, true},
          Case{"Bearer s3cret-team-token", false, false, false},
          Case{"Bearer s3cret-team-token", false, true, true},
          Case{"Bearer s3cret-team-tokem", true, false, false},
          Case{"Bearer s3cret-team-token2", true, false, false},
          Case{"Bearer ", true, false, false}, Case{"Basic s3cret-team-token", true, false, false},
          Case{"s3cret-team-token", true, false, false}, Case{"", true, false, false}}) {
        SCOPED_TRACE(std::string(c.authorization) + (c.loopback ? " local" : " remote"));
        HttpRequest request;
        request.authorization = c.authorization;
        request.fromLoopback = c.loopback;
        EXPECT_EQ(SupportRoutes::Allowed(request, config.supportToken, c.remoteAccess), c.allowed);
    }
    HttpRequest request;
    request.authorization = "Bearer ";
    request.fromLoopback = true;
    EXPECT_FALSE(SupportRoutes::Allowed(request, "", false)) << "no token configured";
    EXPECT_EQ(Ask("GET", "/support/tickets", {}, "Bearer wrong").status, 403);
    // An empty authorization is refused on a route that changes data too. The store is then read
    // directly, to show that the refusal came before the close took effect.
    EXPECT_EQ(Ask("POST", "/support/tickets/" + id + "/close", {}, "").status, 403);
    std::string error;
    EXPECT_EQ(store.Tickets(true, error)->size(), 1u) << "a refused close changes nothing";
}

TEST_F(SupportRoutesTest, TheTeamListsReadsAnswersAndClosesATicket) {
    HttpResponse list = Ask("GET", "/support/tickets?status=open");
    ASSERT_EQ(list.status, 200);
    EXPECT_EQ(list.contentType, "application/json");
    ASSERT_EQ(Json(list).size(), 1u);
    EXPECT_EQ(Json(list)[0]["device"], "device-a");
    // "last" carries the latest message, here the only one. Messages from the device are marked
    // "parent" and those from these routes "team".
    EXPECT_EQ(Json(list)[0]["last"]["text"], "It does not fill");
    EXPECT_EQ(Json(list)[0]["last"]["from"], "parent");
    EXPECT_TRUE(Json(Ask("GET", "/support/tickets?status=closed")).empty());

    // The reply returns the message as stored, with the outer spaces trimmed, so the caller sees
    // what the device will read.
    const HttpResponse answer =
        Ask("POST", "/support/tickets/" + id + "/answer", R"({"text": " Try the bucket "})");
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(Json(answer)["text"], "Try the bucket");
    EXPECT_EQ(Json(answer)["from"], "team");
    const nlohmann::json ticket = Json(Ask("GET", "/support/tickets/" + id));
    ASSERT_EQ(ticket["messages"].size(), 2u);
    EXPECT_EQ(ticket["answered"], true);

    // Closing works once. A second close and a late answer both conflict with the ticket's state
    // and give 409, not 404, because the ticket still exists and appears in the closed list.
    EXPECT_EQ(Ask("POST", "/support/tickets/" + id + "/close").status, 200);
    EXPECT_EQ(Ask("POST", "/support/tickets/" + id + "/close").status, 409);
    EXPECT_EQ(Ask("POST", "/support/tickets/" + id + "/answer", R"({"text": "late"})").status, 409);
    EXPECT_EQ(Json(Ask("GET", "/support/tickets?status=closed")).size(), 1u);
}

TEST_F(SupportRoutesTest, BadTargetsAndBodiesAreClearErrors) {
    struct Case {
        const char* method;
        std::string target;
        std::string body;
        int status;
    };
    // A path that names no ticket or no action gives 404, even when only the method is wrong, as
    // with GET on an answer path. A bad status filter or body gives 400. The fixture's ticket
    // stays open throughout, so its 400s come from the body and not from a closed state. The last
    // id has 20 digits, more than 64 bits can hold, and must end as an unknown ticket rather than
    // wrap round to another number.
    for (const Case& c :
         {Case{"GET", "/support/tickets?status=maybe", "", 400},
          Case{"GET", "/support/tickets/999", "", 404},
          Case{"GET", "/support/tickets/abc", "", 404}, Case{"GET", "/support/tickets/", "", 404},
          Case{"GET", "/support/tickets/" + id + "/answer", "", 404},
          Case{"POST", "/support/tickets/" + id + "/reopen", "", 404},
          Case{"POST", "/support/tickets/999/answer", R"({"text": "x"})", 404},
          Case{"POST", "/support/tickets/" + id + "/answer", "", 400},
          Case{"POST", "/support/tickets/" + id + "/answer", R"({"text": 5})", 400},
          Case{"POST", "/support/tickets/" + id + "/answer", R"({"text": "  "})", 400},
          Case{"POST", "/support/tickets/99999999999999999999/close", "", 404}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target + " " + c.body);
        EXPECT_EQ(Ask(c.method, c.target, c.body).status, c.status);
    }
}

}  // namespace

}  // namespace server
