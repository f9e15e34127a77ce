// A request's whole way through the running server: the game's link makes it, the team reads and
// answers it over HTTP with its token, the game reads the answer, and all of it is still there
// after the server starts again on the same database file.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "LoopbackClient.h"
#include "RunningServer.h"
#include "protocol/BugReportView.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/JsonHelper.h"
#include "tests/support/TemporaryFolder.h"

namespace server {

namespace {

using protocol::SUPPORT_COMMAND;

constexpr char kToken[] = "team-token-for-tests";

// Both server starts in the test pass the same path here, which is what lets the second find the
// first one's tickets.
ServerConfig Config(const std::string& db) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.db = db;
    config.supportToken = kToken;
    return config;
}

// The answer to one support command on a logged-in link.
std::optional<std::string> Ask(LoopbackClient& client, SUPPORT_COMMAND command,
                               const std::string& data = {}) {
    client.SendCommand(protocol::COMMAND_FAMILY::SUPPORT, static_cast<int32_t>(command), data);
    // The server may send other commands on the link, so those with another family or number are
    // skipped. When reading yields nothing more, the caller gets nullopt rather than an unrelated
    // answer.
    while (const auto answer = client.ReadCommand()) {
        if (answer->commandFamily == protocol::COMMAND_FAMILY::SUPPORT &&
            answer->command == static_cast<int32_t>(command)) {
            return answer->data;
        }
    }
    return std::nullopt;
}

// One HTTP request on a connection of its own: the status line's code and the body.
std::pair<int, std::string> Http(int port, const std::string& method, const std::string& target,
                                 const std::string& body, const std::string& token) {
    LoopbackClient http(port);
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // An empty token leaves the header out altogether, so "no header" and "wrong token" are two
    // different requests.
    if (!token.empty()) {
        request += "Authorization: Bearer " + token + "\r\n";
    }
    request +=
        "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    http.SendRaw(request);
    const std::optional<std::string> head = http.ReadUntil("\r\n\r\n");
    if (!head) {
        // Zero is no HTTP status, so a missing reply fails whatever code the test expects.
        return {0, {}};
    }
    const size_t length = head->find("Content-Length: ");
    // "Content-Length: " is 16 characters long, so the digits start there and stoul stops at the
    // line's end. Without the header the body is read as empty.
    const size_t size = length == std::string::npos ? 0 : std::stoul(head->substr(length + 16));
    // "HTTP/1.1 " takes 9 characters, so in "HTTP/1.1 200 OK" the three from position 9 are "200".
    return {std::stoi(head->substr(9, 3)), http.ReadRaw(size).value_or("")};
}

TEST(SupportServerTest, ARequestIsAnsweredByTheTeamAndSurvivesARestart) {
    // Declared before both servers, so the folder is removed only after they have released the
    // database file.
    const TemporaryFolder folder{"colorbook-support-server"};
    const std::string db = folder.File("server.db");
    int64_t id = 0;
    {
        // The inner block bounds the first server's life: at its end the game link closes first,
        // then the server, and only afterwards does the second one open the file.
        RunningServer running(Config(db));
        ASSERT_TRUE(running.started);
        LoopbackClient game(running.server.tcpPort());
        game.Login("device-a");
        ASSERT_EQ(Ask(game, SUPPORT_COMMAND::ADD_NEW_COMPLAINT, R"(["Colors", "No red"])"), "true");
        const int port = running.server.httpPort();
        EXPECT_EQ(Http(port, "GET", "/support/tickets", "", "").first, 403);
        EXPECT_EQ(Http(port, "GET", "/support/tickets", "", "wrong").first, 403);
        const auto [status, list] = Http(port, "GET", "/support/tickets?status=open", "", kToken);
        ASSERT_EQ(status, 200) << list;
        const nlohmann::json tickets = nlohmann::json::parse(list);
        ASSERT_EQ(tickets.size(), 1u);
        id = tickets[0]["id"].get<int64_t>();
        const std::string target = "/support/tickets/" + std::to_string(id);
        EXPECT_EQ(
            Http(port, "POST", target + "/answer", R"({"text": "Try the bucket"})", kToken).first,
            200);

        // The same game link, still open, asks again after the team's HTTP answer. Message 0 is
        // the complaint, message 1 the reply, and "my" is false because the device did not write
        // it.
        const std::optional<std::string> detail =
            Ask(game, SUPPORT_COMMAND::GET_COMPLAINT_DETAIL, std::to_string(id));
        ASSERT_TRUE(detail);
        const auto messages = nlohmann::json::parse(*detail)["messages"];
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1]["text"], "Try the bucket");
        EXPECT_EQ(messages[1]["my"], false);
    }
    RunningServer again(Config(db));
    ASSERT_TRUE(again.started);
    LoopbackClient game(again.server.tcpPort());
    game.Login("device-a");
    const std::optional<std::string> report = Ask(game, SUPPORT_COMMAND::GET_BUGREPORT);
    ASSERT_TRUE(report);
    const nlohmann::json opened = nlohmann::json::parse(*report)["openedComplaints"];
    ASSERT_EQ(opened.size(), 1u);
    // The id first read over HTTP is the one the game knows as compId, and it must not change
    // across the restart.
    EXPECT_EQ(opened[0]["compId"], id);
    EXPECT_EQ(opened[0]["status"], 1) << "answered by the team";
}

}  // namespace

}  // namespace server
