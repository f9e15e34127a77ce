/*
 * Feeds command envelopes to BufferManager and checks what comes out on the bus. ExecuteCommand
 * picks the handler by family and command, converts the data text and broadcasts the typed result,
 * and lets dispatch failures out as exceptions. ReceiveCommand takes the same text but turns
 * failures into one logged error and a false result. Listeners must be registered before an
 * envelope is executed, because a broadcast without one only logs a warning.
 */
#include "game/events/CommandEvents.h"
#include "game/net/BufferManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/core/KeyNotFoundException.h"
#include "game/core/Messenger.h"
#include "game/net/BroadcastException.h"
#include "protocol/BookInfo.h"
#include "support/LogCapture.h"

namespace game {

namespace {

// The data field is a string even when it holds JSON, so dump escapes its quotes and the receiver
// has to parse it a second time.
std::string Envelope(int family, int command, const std::string& data) {
    return nlohmann::json{{"commandFamily", family}, {"command", command}, {"data", data}}.dump();
}

class BufferManagerTest : public ::testing::Test {
protected:
    void SetUp() override { MessengerInternal::Reset(); }
    void TearDown() override { MessengerInternal::Reset(); }
    // Constructed before SetUp calls Reset, so dispatch inside the manager has to work on an
    // emptied bus.
    BufferManager manager;
    std::vector<std::string> heard;
};

TEST_F(BufferManagerTest, ReceivedCommandsComeBackOnTheBusWithTheirTypes) {
    Messenger<>::AddListener(protocol::LOGIN_COMMAND::CONNECT_SUCCESS,
                             [this] { heard.push_back("connect"); });
    Messenger<int32_t>::AddListener(
        protocol::USER_COMMAND::UPDATE_USER_ID,
        [this](const int32_t& id) { heard.push_back("id " + std::to_string(id)); });
    Messenger<bool>::AddListener(protocol::DEV_COMMAND::TUTORIAL, [this](const bool& on) {
        heard.push_back(on ? "tutorial on" : "tutorial off");
    });
    Messenger<std::string>::AddListener(protocol::DEV_COMMAND::GET_LOCALIZATION,
                                        [this](const std::string& t) { heard.push_back(t); });
    Messenger<std::optional<protocol::BookInfo>>::AddListener(
        protocol::INFO_COMMAND::BOOK_INFO, [this](const std::optional<protocol::BookInfo>& book) {
            heard.push_back(book ? "book " + book->bookName : "no book");
        });

    LogCapture log;
    manager.ExecuteCommand(Envelope(0, 3, ""));
    // Unparsable text does not stop the broadcast: the parser logs an error and passes on 0, heard
    // as id 0.
    manager.ExecuteCommand(Envelope(1, 1007, "abc"));
    manager.ExecuteCommand(Envelope(8, 8016, "True"));
    // Text payloads are handed over unparsed, so the quotes are still there when the listener gets
    // them.
    manager.ExecuteCommand(Envelope(8, 8006, "\"as is\""));
    // Fields the struct does not know are ignored. Empty data and the text null, sent next, both
    // arrive as an empty optional.
    manager.ExecuteCommand(Envelope(7, 7000, R"({"bookName":"animals","extra":1})"));
    manager.ExecuteCommand(Envelope(7, 7000, ""));
    manager.ExecuteCommand(Envelope(7, 7000, "null"));
    EXPECT_EQ(heard, (std::vector<std::string>{"connect", "id 0", "tutorial on", "\"as is\"",
                                               "book animals", "no book", "no book"}));
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Cannot parse int from json - abc"));
}

TEST_F(BufferManagerTest, CommandWithoutBusListenerOnlyWarns) {
    LogCapture log;
    manager.ExecuteCommand(Envelope(1, 1000, ""));
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "Broadcasting message USER_COMMAND_LOGIN_SUCCESS but no listener "
                             "found."));
}

TEST_F(BufferManagerTest, DispatchRaisesForUnknownFamiliesAndCommands) {
    // The usage family receives only the answers to what the game sends.
    EXPECT_THROW(manager.ExecuteCommand(Envelope(9, 9001, "")), BroadcastException);
    // A family that cannot be looked up raises a different exception from a command without a
    // handler, as in the case of family 0 below.
    EXPECT_THROW(manager.ExecuteCommand(Envelope(2, 1, "")), KeyNotFoundException);
    try {
        manager.ExecuteCommand(Envelope(0, 5, ""));
        // Without this line a call that throws nothing would pass unnoticed.
        FAIL() << "LOGIN_FAIL has no handler";
    } catch (const BroadcastException& e) {
        EXPECT_STREQ(e.what(),
                     "Fail COMMAND_FAMILY 0!!! Broadcasting message 5 but no listener found.");
    }
}

// An input and the beginning of the one error it must log.
struct Malformed {
    std::string text;
    std::string logged;
};

TEST_F(BufferManagerTest, ReceivePathContainsEveryFailureAndDeliversTheNextEnvelope) {
    int successes = 0;
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS, [&] { ++successes; });
    Messenger<std::optional<protocol::BookInfo>>::AddListener(
        protocol::INFO_COMMAND::BOOK_INFO, [](const std::optional<protocol::BookInfo>&) {});
    // Stands for a failure inside a listener, after lookup and parsing have both succeeded.
    Messenger<bool>::AddListener(protocol::DEV_COMMAND::HELPER,
                                 [](const bool&) { throw std::runtime_error("handler broke"); });
    // A listener of the wrong type, reached through the key text where no catalogue checks it.
    Messenger<int32_t>::AddListener(
        EnumExtensions::GetEventKey(protocol::DEV_COMMAND::CHECK_VERSION), [](const int32_t&) {});

    // The first four texts fail as envelopes: no JSON, a missing field, a family given as a
    // string, and an array instead of an object. The others are well formed and fail later, in
    // lookup, parsing or delivery, so their error can name family and command.
    const std::vector<Malformed> cases = {
        {"not json", "Received text is not a command envelope"},
        {R"({"commandFamily":1,"command":1000})", "Received text is not a command envelope"},
        {R"({"commandFamily":"1","command":1000,"data":""})",
         "Received text is not a command envelope"},
        {R"([1,1000,""])", "Received text is not a command envelope"},
        {Envelope(4, 1, ""), "Command of COMMAND_FAMILY 4 number 1 failed"},
        {Envelope(1, 1001, ""), "Command of COMMAND_FAMILY 1 number 1001 failed"},
        {Envelope(7, 7000, "{broken"), "Command of COMMAND_FAMILY 7 number 7000 failed"},
        {Envelope(7, 7000, R"({"bookName":5})"), "Command of COMMAND_FAMILY 7 number 7000 failed"},
        {Envelope(8, 8017, "true"),
         "Command of COMMAND_FAMILY 8 number 8017 failed: handler broke"},
        {Envelope(8, 8007, "true"), "Command of COMMAND_FAMILY 8 number 8007 failed"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(manager.ReceiveCommand(c.text)) << c.text;
        // Stops the test if nothing was logged, since back() needs at least one message.
        ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u) << c.text;
        const std::string& text = log.messages().back().text;
        // rfind with position 0 matches only at the start, so any further detail after the prefix
        // is allowed.
        EXPECT_EQ(text.rfind(c.logged, 0), 0u) << text;
        // A valid login after each failure shows that no state was left behind. Ten cases
        // therefore give ten successes.
        EXPECT_TRUE(manager.ReceiveCommand(Envelope(1, 1000, ""))) << "after " << c.text;
    }
    EXPECT_EQ(successes, static_cast<int>(cases.size()));
}

}  // namespace

}  // namespace game
