/*
 * Runs support commands through the command table against a ticket store held in memory, and
 * checks the answers as the game would decode them. Send looks up the handler, calls it on a fake
 * link and returns the command it sent back; Bool and Report wrap Send and turn that answer into a
 * plain value. The link is new for each call, so whatever carries over from one command to the
 * next lies in the store. The captured log lets the tests check that refusals are also written
 * down.
 */
#include "server/SupportHandler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FakeLink.h"
#include "HandlerProbe.h"
#include "protocol/BugReportView.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/ComplaintMessageView.h"
#include "tests/support/LogCapture.h"

namespace server {

namespace {

using protocol::SUPPORT_COMMAND;

// The handlers on an in-memory store, asked on a logged-in link of one device, their answers
// read back through the game's own buffers.
class SupportHandlerTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test works on a store that
    // did not open. The store is opened before the handlers are registered on it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.Open(":memory:", error)) << error;
        SupportHandler::Register(commands, store, 3);
    }

    // Login follows from the device name: an empty device gives a link that is not logged in.
    // Tests pass "" to act before login and another name to act as a second device.
    protocol::ServerCommandView Send(SUPPORT_COMMAND command, const std::string& data,
                                     const std::string& device = "device-a") {
        protocol::ServerCommandView request(protocol::COMMAND_FAMILY::SUPPORT,
                                            static_cast<int32_t>(command));
        request.data = data;
        FakeLink link;
        link.state().loggedIn = !device.empty();
        link.state().deviceId = device;
        (*commands.Find(protocol::COMMAND_FAMILY::SUPPORT, request.command))(link, request);
        const auto sent = link.Commands();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The test
        // therefore runs on after a missing answer, and the next line must guard front() with an
        // empty view.
        EXPECT_EQ(sent.size(), 1u) << "every command is answered once";
        return sent.empty() ? protocol::ServerCommandView{} : sent.front();
    }
    // An answer that cannot be decoded counts as false, so a true result shows both that the game
    // could read the answer and that the command succeeded.
    bool Bool(SUPPORT_COMMAND command, const std::string& data,
              const std::string& device = "device-a") {
        return GameReads<bool>(Send(command, data, device), command).value_or(false);
    }
    // GameReads adds an optional of its own around the optional view: the outer one tells whether
    // decoding worked, the inner one whether the answer held a report. Both empty cases end as an
    // empty report, so only a nonzero count proves that a report was read.
    protocol::BugReportView Report(const std::string& device = "device-a") {
        return GameReads<std::optional<protocol::BugReportView>>(
                   Send(SUPPORT_COMMAND::GET_BUGREPORT, "", device), SUPPORT_COMMAND::GET_BUGREPORT)
            .value_or(std::nullopt)
            .value_or(protocol::BugReportView{});
    }

    // Members are destroyed in reverse order, so the command table goes before the store its
    // handlers were registered with, and the log capture goes last.
    LogCapture log;
    TicketStore store;
    CommandTable commands;
};

TEST_F(SupportHandlerTest, TheGameReadsEveryAnswerOfARequestsLife) {
    // In the raw string, \n is a JSON escape of two characters. It becomes a real line break only
    // when the request is parsed, and is then trimmed like the spaces around the topic.
    ASSERT_TRUE(
        Bool(SUPPORT_COMMAND::ADD_NEW_COMPLAINT, R"(["  Colors  ", "It does not fill\n"])"));
    const protocol::BugReportView report = Report();
    ASSERT_EQ(report.openedComplaints.size(), 1u);
    EXPECT_EQ(report.openedComplaints[0].topic, "Colors") << "trimmed";
    const std::string id = std::to_string(report.openedComplaints[0].compId);

    // A new answer takes an array of id and text, whereas detail, close and delete take the bare
    // id as a JSON number.
    const auto answer = GameReads<std::optional<protocol::ComplaintMessageView>>(
        Send(SUPPORT_COMMAND::ADD_NEW_ANSWER, "[" + id + ", \"Still broken\"]"),
        SUPPORT_COMMAND::ADD_NEW_ANSWER);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->text, "Still broken");
    EXPECT_TRUE((*answer)->my);

    const auto detail = GameReads<std::optional<protocol::ComplaintDetailView>>(
        Send(SUPPORT_COMMAND::GET_COMPLAINT_DETAIL, id), SUPPORT_COMMAND::GET_COMPLAINT_DETAIL);
    ASSERT_TRUE(detail && *detail);
    // The complaint's own text is the first message and the later answer the second, so one
    // complaint and one answer make two.
    ASSERT_EQ((*detail)->messages.size(), 2u);
    EXPECT_EQ((*detail)->messages[0].text, "It does not fill");

    // The order matters: deleting is refused while the ticket is open, closing moves it to the
    // closed list, and only then does the same delete succeed.
    EXPECT_FALSE(Bool(SUPPORT_COMMAND::DELETE_COMPLAINT, id)) << "open";
    EXPECT_TRUE(Bool(SUPPORT_COMMAND::CLOSE_COMPLAINT, id));
    EXPECT_EQ(Report().closedComplaints.size(), 1u);
    EXPECT_TRUE(Bool(SUPPORT_COMMAND::DELETE_COMPLAINT, id));
    EXPECT_TRUE(Report().closedComplaints.empty());
}

// Bad input is a false or empty answer and a log line, never a crash or a silence.
TEST_F(SupportHandlerTest, BadRequestsAreRefusedWithAnAnswer) {
    const std::string longTopic(121, 'a');
    const std::string longText(4001, 'b');
    const std::string utf8Topic = std::string(120, 'x').replace(0, 3, "\xE2\x82\xAC");
    // Covers blank fields, a missing field, wrong types, data that is not JSON, no data, a topic
    // of 121 and a text of 4001 characters, and bytes that are not valid UTF-8. The " \n " text is
    // blank only after its escape is decoded.
    for (const std::string& data :
         {std::string(R"(["", "text"])"), std::string(R"(["   ", "text"])"),
          std::string(R"(["topic", " \n "])"), std::string(R"(["topic"])"),
          std::string(R"([1, 2])"), std::string("not json"), std::string(),
          R"([")" + longTopic + R"(", "text"])", R"(["topic", ")" + longText + R"("])",
          std::string("[\"\xFF\xFE\", \"text\"]")}) {
        SCOPED_TRACE(data.substr(0, 40));
        EXPECT_FALSE(Bool(SUPPORT_COMMAND::ADD_NEW_COMPLAINT, data));
    }
    EXPECT_TRUE(Bool(SUPPORT_COMMAND::ADD_NEW_COMPLAINT, R"([")" + utf8Topic + R"(", "€"])"))
        << "120 characters, though more bytes";
    // None of these names a ticket: a quoted number, a negative, zero, a fraction, an unknown id
    // and no data. The complaint accepted just above means the store is not empty while they are
    // refused.
    for (const std::string& id : {std::string("\"1\""), std::string("-1"), std::string("0"),
                                  std::string("1.5"), std::string("999999"), std::string()}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Bool(SUPPORT_COMMAND::CLOSE_COMPLAINT, id));
        EXPECT_FALSE(Bool(SUPPORT_COMMAND::DELETE_COMPLAINT, id));
        const auto detail = GameReads<std::optional<protocol::ComplaintDetailView>>(
            Send(SUPPORT_COMMAND::GET_COMPLAINT_DETAIL, id), SUPPORT_COMMAND::GET_COMPLAINT_DETAIL);
        // A refused detail request still gets a view that decodes, only without messages, unlike
        // close and delete, which answer false.
        ASSERT_TRUE(detail && *detail);
        EXPECT_TRUE((*detail)->messages.empty());
    }
    // The loops send 10 bad complaints and 6 bad ids through 3 commands, 28 refusals in all; at
    // least 21 warnings must contain the word.
    EXPECT_GT(log.CountContaining(engine::LogType::WARNING, "refused"), 20u);
}

TEST_F(SupportHandlerTest, AnotherDeviceOrALinkNotLoggedInSeesNothing) {
    ASSERT_TRUE(Bool(SUPPORT_COMMAND::ADD_NEW_COMPLAINT, R"(["Mine", "Private"])"));
    const std::string id = std::to_string(Report().openedComplaints[0].compId);
    EXPECT_TRUE(Report("device-b").openedComplaints.empty());
    const auto detail = GameReads<std::optional<protocol::ComplaintDetailView>>(
        Send(SUPPORT_COMMAND::GET_COMPLAINT_DETAIL, id, "device-b"),
        SUPPORT_COMMAND::GET_COMPLAINT_DETAIL);
    // Another device's ticket gets the same answer as an unknown id, a view without messages, so
    // the reply does not reveal that the ticket exists.
    ASSERT_TRUE(detail && *detail);
    EXPECT_TRUE((*detail)->messages.empty());
    EXPECT_FALSE(Bool(SUPPORT_COMMAND::CLOSE_COMPLAINT, id, "device-b"));
    EXPECT_TRUE(Report("").openedComplaints.empty());
    EXPECT_FALSE(Bool(SUPPORT_COMMAND::ADD_NEW_COMPLAINT, R"(["Topic", "Text"])", ""));
    EXPECT_TRUE(log.CountContaining(engine::LogType::WARNING, "before login") > 0);
}

}  // namespace

}  // namespace server
