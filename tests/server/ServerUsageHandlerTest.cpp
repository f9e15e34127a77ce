/*
 * Sends usage messages to a running server over a loopback link and checks what is stored,
 * answered and logged. A link reads its greeting, logs in and sends lists of records as JSON text;
 * the totals are then read from /stats/summary over a separate HTTP connection. Messages and HTTP
 * requests travel on different connections, so the fixture's Answers method waits for the link to
 * catch up before totals are compared. Later tests call the summary route without a server, and
 * look into the database file to see what the server left there or to make its writes fail.
 */
#include "server/UsageHandler.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackClient.h"
#include "RunningServer.h"
#include "protocol/JsonHelper.h"
#include "tests/support/TemporaryFolder.h"

namespace server {

using engine::LogType;

namespace {

// The auto parameter accepts the command enum of any family, as commands are sent and compared
// here as plain numbers.
constexpr int32_t Number(auto command) {
    return static_cast<int32_t>(command);
}

// The status is the whole first line, such as "HTTP/1.1 200 OK", and the counts are the parsed
// body.
struct Summary {
    std::string status;
    std::string contentType;
    nlohmann::json counts;
};

// GET /stats/summary on a connection of its own.
std::optional<Summary> GetSummary(int httpPort) {
    LoopbackClient http(httpPort);
    http.SendRaw("GET /stats/summary HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    const std::optional<std::string> head = http.ReadUntil("\r\n\r\n");
    if (!head) {
        return std::nullopt;
    }
    // Cuts a header's value out of the head. For Content-Type the name has 12 characters, so the
    // value begins 14 after the match, past the colon and the space, and runs to the end of that
    // line. The name must match in case, and a header that is not there gives an empty text.
    const auto header = [&](const std::string& name) {
        const size_t at = head->find(name + ": ");
        return at == std::string::npos
                   ? std::string()
                   : head->substr(at + name.size() + 2,
                                  head->find("\r\n", at) - at - name.size() - 2);
    };
    // The answer has to carry Content-Length: it says how many bytes to read, and stoul throws on
    // an empty text.
    const std::optional<std::string> body = http.ReadRaw(std::stoul(header("Content-Length")));
    if (!body) {
        return std::nullopt;
    }
    return Summary{head->substr(0, head->find("\r\n")), header("Content-Type"),
                   nlohmann::json::parse(*body)};
}

// Builds the totals in the shape the summary has. Comparing them as JSON ignores the order of the
// members.
nlohmann::json Counts(int pageVisits, int userActions, int coloringSessions, int analyticsEvents) {
    return {{"pageVisits", pageVisits},
            {"userActions", userActions},
            {"coloringSessions", coloringSessions},
            {"analyticsEvents", analyticsEvents}};
}

// Each test has a server of its own. Its expected totals start from zero, and the first link it
// opens is the "link 1" of the log messages.
class ServerUsageHandlerTest : public ::testing::Test {
protected:
    // A link that has been greeted and, when asked, logged in as "device-1".
    std::unique_ptr<LoopbackClient> Connect(bool login) {
        auto client = std::make_unique<LoopbackClient>(running.server.tcpPort());
        // The greeting has to be read first, or it would be taken for the answer to the login.
        EXPECT_TRUE(client->ReadCommand());
        if (login) {
            client->Login("device-1");
            const std::optional<protocol::ServerCommandView> answer = client->ReadCommand();
            EXPECT_TRUE(answer && answer->command == Number(protocol::USER_COMMAND::LOGIN_SUCCESS));
        }
        return client;
    }

    // A link's commands are handled in order, so once this is answered everything sent before
    // it has been handled too. The answers to usage messages on the way are kept in receipts.
    bool Answers(LoopbackClient& client) {
        // HELPER has nothing to do with usage and serves as a marker behind the messages sent
        // earlier.
        client.SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::HELPER));
        while (const std::optional<protocol::ServerCommandView> answer = client.ReadCommand()) {
            if (answer->commandFamily == protocol::COMMAND_FAMILY::USAGE &&
                answer->command == Number(protocol::USAGE_COMMAND::USAGE_RECEIVED)) {
                receipts.push_back(answer->data);
                continue;
            }
            // Whatever is not a usage receipt is taken as the marker's answer, so an unexpected
            // command makes this false. So does a link that yields no further command, which ends
            // the loop.
            return answer->command == Number(protocol::DEV_COMMAND::HELPER) &&
                   answer->data == "true";
        }
        return false;
    }

    // The expected list when count messages were all answered with the same text.
    std::vector<std::string> Receipts(size_t count, const std::string& data) {
        return std::vector<std::string>(count, data);
    }

    nlohmann::json CurrentCounts() {
        const std::optional<Summary> summary = GetSummary(running.server.httpPort());
        EXPECT_TRUE(summary);
        // A failed request gives a JSON null, which equals no set of totals, so the caller's
        // comparison fails too.
        return summary ? summary->counts : nlohmann::json();
    }

    RunningServer running;
    // Grows over the whole test: Answers appends to it and nothing clears it, so it is compared
    // with every receipt collected since the start.
    std::vector<std::string> receipts;
};

// A usage command, the JSON text of two valid records for it, and what those two add to the
// totals.
struct KindCase {
    protocol::USAGE_COMMAND command;
    std::string twoRecords;
    nlohmann::json counts;
};

// The order matters to other tests, which take the actions as entry 1 and the coloring sessions as
// entry 2.
std::vector<KindCase> KindCases() {
    return {
        {protocol::USAGE_COMMAND::RECIEVE_NEW_STATISTICS,
         protocol::JsonHelper::ToJson(
             std::vector<protocol::PageAttendanceModel>{{0, 100, "page-1"}, {3, 101, ""}}),
         Counts(2, 0, 0, 0)},
        {protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS,
         protocol::JsonHelper::ToJson(
             std::vector<protocol::UserStatActionModel>{{19, 100}, {40, 101}}),
         Counts(0, 2, 0, 0)},
        {protocol::USAGE_COMMAND::USER_COLORING_SESSION,
         protocol::JsonHelper::ToJson(
             std::vector<protocol::UserColoringSessionModel>{{100, 200}, {300, 400}}),
         Counts(0, 0, 2, 0)},
        {protocol::USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS,
         protocol::JsonHelper::ToJson(std::vector<protocol::AmplitudeEventView>{
             {21, {"1", "2"}}, {5, {"1", "3", "animals"}}}),
         Counts(0, 0, 0, 2)},
    };
}

}  // namespace

TEST_F(ServerUsageHandlerTest, EachKindIsStoredFromALoggedInLinkAndCounted) {
    std::unique_ptr<LoopbackClient> client = Connect(true);
    nlohmann::json expected = Counts(0, 0, 0, 0);
    for (const KindCase& kind : KindCases()) {
        client->SendCommand(protocol::COMMAND_FAMILY::USAGE, Number(kind.command), kind.twoRecords);
        ASSERT_TRUE(Answers(*client)) << kind.twoRecords;
        for (const auto& [name, count] : kind.counts.items()) {
            // Totals build up from kind to kind: after page visits and actions, 2 and 2 are
            // expected with the other two still at 0. A kind stored in the wrong table would show
            // at once.
            expected[name] = expected[name].get<int>() + count.get<int>();
        }

        const std::optional<Summary> summary = GetSummary(running.server.httpPort());
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->status, "HTTP/1.1 200 OK");
        EXPECT_EQ(summary->contentType, "application/json");
        EXPECT_EQ(summary->counts, expected) << kind.twoRecords;
    }
    // One receipt comes back for each message, not for each record: four for the eight records
    // sent.
    EXPECT_EQ(receipts, Receipts(KindCases().size(), "true"));
    EXPECT_EQ(running.Log().Count(LogType::WARNING) + running.Log().Count(LogType::ERROR), 0u);
}

TEST_F(ServerUsageHandlerTest, RecordsFromALinkThatHasNotLoggedInAreRefused) {
    std::unique_ptr<LoopbackClient> client = Connect(false);
    for (const KindCase& kind : KindCases()) {
        client->SendCommand(protocol::COMMAND_FAMILY::USAGE, Number(kind.command), kind.twoRecords);
    }
    // A login with a single element in its list does not log the link in, so the actions sent
    // after it must be refused as well.
    client->SendCommand(protocol::COMMAND_FAMILY::LOGIN, Number(protocol::LOGIN_COMMAND::LOGIN),
                        "[\"only one\"]");
    client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                        Number(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS),
                        KindCases()[1].twoRecords);
    // Records refused before login get no receipt, so the first command to arrive is the answer to
    // the failed login.
    ASSERT_TRUE(client->ReadCommand());
    ASSERT_TRUE(Answers(*client));
    EXPECT_EQ(CurrentCounts(), Counts(0, 0, 0, 0));
    EXPECT_TRUE(receipts.empty());
    EXPECT_TRUE(running.Log().Contains(
        LogType::WARNING,
        "link 1 (tcp): USAGE_COMMAND_RECIEVE_NEW_STATISTICS before login, not stored"));
    // Once from the loop over all kinds and once after the failed login.
    EXPECT_EQ(running.Log().Count(LogType::WARNING,
                                  "link 1 (tcp): USAGE_COMMAND_RECEIVE_STAT_ACTIONS before login, "
                                  "not stored"),
              2u);

    // The same link can still log in, and from then on its records count.
    client->Login("device-1");
    ASSERT_TRUE(client->ReadCommand());
    client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                        Number(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS),
                        KindCases()[1].twoRecords);
    ASSERT_TRUE(Answers(*client));
    // Just the list sent after the login is there; what was refused earlier has not been kept for
    // later.
    EXPECT_EQ(CurrentCounts(), Counts(0, 2, 0, 0));
    EXPECT_EQ(receipts, Receipts(1, "true"));
}

TEST_F(ServerUsageHandlerTest, AMalformedListStoresNothingAndTheLinkGoesOn) {
    std::unique_ptr<LoopbackClient> client = Connect(true);
    // Some of these are not lists of objects at all. Others hold a good record before a bad one,
    // so a server that stored records as it read them would leave one behind. The last number,
    // 2^32, would pass as action 0 if it were cut to 32 bits.
    const std::vector<std::string> malformed = {
        "",
        "null",
        "not json",
        R"([{"actionId":1,"eventTime":2})",
        R"({"actionId":1,"eventTime":2})",
        "[1]",
        "[null]",
        R"([{"actionId":1,"eventTime":2},null])",
        R"([{"actionId":1,"eventTime":2},{"actionId":"19","eventTime":3}])",
        R"([{"actionId":1,"eventTime":2},{"actionId":1.5,"eventTime":3}])",
        R"([{"actionId":4294967296,"eventTime":2}])",
    };
    for (const std::string& data : malformed) {
        client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                            Number(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS), data);
        // Waiting after each text shows that the link still answers after that very message.
        ASSERT_TRUE(Answers(*client)) << data;
    }
    // Event parameters must be texts, so the number 7 spoils this record.
    client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                        Number(protocol::USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS),
                        R"([{"amplitudeEventId":5,"eventParams":["a",7]}])");
    ASSERT_TRUE(Answers(*client));
    EXPECT_EQ(CurrentCounts(), Counts(0, 0, 0, 0));
    // Each malformed text has to cause one warning of its own.
    EXPECT_EQ(running.Log().CountContaining(
                  LogType::WARNING, "link 1 (tcp): USAGE_COMMAND_RECEIVE_STAT_ACTIONS refused: "),
              malformed.size());
    EXPECT_TRUE(running.Log().Contains(LogType::WARNING,
                                       "link 1 (tcp): USAGE_COMMAND_RECEIVE_AMPLITUDE_STAT_ACTIONS "
                                       "refused: record 0 is not one the game writes, not stored"));

    // An empty list is well formed: it stores nothing, causes no refusal and still gets its
    // receipt.
    client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                        Number(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS), "[]");
    client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                        Number(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS),
                        KindCases()[1].twoRecords);
    // By now receipts holds 14 answers: 11 for the malformed texts, then one each for the
    // analytics event, the empty list and the good list.
    ASSERT_TRUE(Answers(*client));
    EXPECT_EQ(CurrentCounts(), Counts(0, 2, 0, 0));
    // A malformed message is answered as done with: sending it again would not mend it.
    EXPECT_EQ(receipts, Receipts(malformed.size() + 3, "true"));
    // Refused messages do not cost the client its link.
    EXPECT_EQ(running.server.openLinks(), 1u);
}

TEST(ServerUsageRefusalTest, RecordsTheGameWouldNeverSendAndOverlongMessagesAreRefusedWhole) {
    ServerConfig config = RunningServer::LoopbackConfig();
    // Lowered so that a list of three is already too long, while the two records of a KindCase
    // still fit.
    config.maxUsageRecords = 2;
    RunningServer limited(config);
    LoopbackClient client(limited.server.tcpPort());
    ASSERT_TRUE(client.ReadCommand());
    client.Login("device-1");
    ASSERT_TRUE(client.ReadCommand());
    const auto send = [&](protocol::USAGE_COMMAND command, const std::string& data) {
        client.SendCommand(protocol::COMMAND_FAMILY::USAGE, Number(command), data);
    };
    // Two empty objects stay within the limit, so they are refused for their content, starting
    // with record 0.
    send(protocol::USAGE_COMMAND::RECIEVE_NEW_STATISTICS, "[{},{}]");
    // Each of the three records is fine by itself; the list is refused for its length alone. The
    // two raw strings join into one text.
    send(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS,
         R"([{"actionId":19,"eventTime":5},{"actionId":19,"eventTime":6},)"
         R"({"actionId":19,"eventTime":7}])");
    // The first record would be accepted, but the negative action in record 1 takes the whole list
    // down with it.
    send(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS,
         R"([{"actionId":19,"eventTime":5},{"actionId":-3,"eventTime":6}])");
    // Exactly two records, which shows that the limit itself is still allowed.
    send(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS, KindCases()[1].twoRecords);
    client.SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::HELPER));
    ASSERT_TRUE(client.ReadCommand());

    const std::optional<Summary> summary = GetSummary(limited.server.httpPort());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->counts, Counts(0, 2, 0, 0));
    const LogCapture& log = limited.Log();
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "link 1 (tcp): USAGE_COMMAND_RECIEVE_NEW_STATISTICS refused: record 0 "
                             "is not one the game writes, not stored"));
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "link 1 (tcp): USAGE_COMMAND_RECEIVE_STAT_ACTIONS refused: more than "
                             "2 records, not stored"));
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "link 1 (tcp): USAGE_COMMAND_RECEIVE_STAT_ACTIONS refused: record 1 "
                             "is not one the game writes, not stored"));
}

TEST(ServerUsageSummaryTest, AnswersOnlyTheMachineItselfAndFailsWhileTheStoreIsClosed) {
    // Has to exist before the handler is called, or the error it logs would not be captured.
    LogCapture log;
    StatsStore store;
    const HttpRouter::Handler summary = UsageHandler::SummaryRoute(store);
    // The last field tells whether the request comes from the machine itself. The store is closed
    // here too, yet the answer is 403 and not 500, so the sender is checked first.
    EXPECT_EQ(summary({"GET", "/stats/summary", "", false}).status, 403);
    EXPECT_EQ(summary({"GET", "/stats/summary", "", true}).status, 500);
    EXPECT_TRUE(log.Contains(
        LogType::ERROR, "http GET /stats/summary failed: the statistics database is not open"));

    std::string error;
    // The handler was made while the store was closed and is not made again; it works on this same
    // store and sees that it is now open.
    ASSERT_TRUE(store.Open(StatsStore::kInMemory, error)) << error;
    const HttpResponse answer = summary({"GET", "/stats/summary", "", true});
    EXPECT_EQ(answer.status, 200);
    // Compared as text, so the order of the members counts here, unlike in the comparisons of
    // parsed totals.
    EXPECT_EQ(answer.body,
              R"({"pageVisits":0,"userActions":0,"coloringSessions":0,"analyticsEvents":0})");
}

// A server keeping its statistics in a file of a fresh folder.
class ServerUsageDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
        // Set before the test's body runs, so a server started there from config uses the file in
        // the fresh folder.
        config.db = path.string();
    }

    // A link of the running server, greeted and logged in as "device-1".
    static std::unique_ptr<LoopbackClient> LoggedIn(RunningServer& running) {
        auto client = std::make_unique<LoopbackClient>(running.server.tcpPort());
        EXPECT_TRUE(client->ReadCommand());
        client->Login("device-1");
        // Just the arrival of an answer is checked. Had the login failed, the records sent later
        // would go missing and show it.
        EXPECT_TRUE(client->ReadCommand());
        return client;
    }

    const TemporaryFolder folder{"colorbook-usage-server"};
    // Members are built in the order of their declaration, so folder has to stand above path.
    const std::filesystem::path path = folder.path() / "stats.db";
    ServerConfig config = RunningServer::LoopbackConfig();
};

TEST_F(ServerUsageDatabaseTest, TheServerKeepsRecordsInTheConfiguredFileAndFailsWithoutIt) {
    {
        // Lives only in this block: the server is stopped before the test opens the file, so what
        // is found there has outlasted it.
        RunningServer running(config);
        std::unique_ptr<LoopbackClient> client = LoggedIn(running);
        client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                            Number(protocol::USAGE_COMMAND::USER_COLORING_SESSION),
                            KindCases()[2].twoRecords);
        client->SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::HELPER));
        ASSERT_TRUE(client->ReadCommand());
    }
    StatsStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path.string(), error)) << error;
    const std::optional<StatsCounts> counts = store.Counts(error);
    ASSERT_TRUE(counts) << error;
    EXPECT_EQ(counts->coloringSessions, 2);
    store.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // DISTINCT folds the two sessions into one row if they carry the same device. The first step
    // must give "device-1", and the second must find no other.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT DISTINCT device FROM coloring_sessions", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "device-1");
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);

    config.db = "/nonexistent-colorbook-dir/stats.db";
    // Made directly, because RunningServer expects its server to start and would report this
    // intended failure as an error.
    GameServer unopened(config);
    EXPECT_FALSE(unopened.Start(error));
    EXPECT_EQ(
        error.rfind("cannot open the statistics database /nonexistent-colorbook-dir/stats.db: ", 0),
        0u)
        << error;
}

// A batch the server could not keep is answered so, and the game keeps it for a later try.
TEST_F(ServerUsageDatabaseTest, ABatchTheStoreFailsOnIsAnsweredFalse) {
    RunningServer running(config);
    std::unique_ptr<LoopbackClient> client = LoggedIn(running);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Removes the table through a second connection while the server runs. The records sent next
    // are well formed, so storing them is the one thing that can fail.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE user_actions;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    client->SendCommand(protocol::COMMAND_FAMILY::USAGE,
                        Number(protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS),
                        KindCases()[1].twoRecords);
    // LoggedIn has already read the greeting and the answer to the login, so the next command is
    // the receipt.
    const std::optional<protocol::ServerCommandView> receipt = client->ReadCommand();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->command, Number(protocol::USAGE_COMMAND::USAGE_RECEIVED));
    // A malformed list is answered "true" because repeating it is useless; "false" is for good
    // records that could not be written.
    EXPECT_EQ(receipt->data, "false");
}

}  // namespace server
