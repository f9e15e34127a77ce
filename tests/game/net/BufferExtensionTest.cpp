/*
 * Checks both directions of the conversion between typed values and the data text of a command. On
 * the way out, the fixture listens for SEND_MESSAGE and stores each parsed envelope in sent, so no
 * connection is needed. On the way in, the scalar parsers are called directly with good and bad
 * text, and registered commands are executed on a buffer whose results are heard on the bus. The
 * last part declares its own enums and their catalogue entries, so it does not depend on the
 * game's real commands.
 */
#include "game/net/BufferExtension.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/ApplicationInfo.h"
#include "game/net/DevBuffer.h"
#include "game/net/LoginBuffer.h"
#include "game/net/SupportBuffer.h"
#include "game/net/UserBuffer.h"
#include "protocol/BookInfo.h"
#include "support/LogCapture.h"

namespace game {

namespace {

class BufferExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::SEND_MESSAGE,
            [this](const std::string& text) { sent.push_back(nlohmann::json::parse(text)); });
    }
    // The listener captures this, so it must be gone before the fixture is. The development flag
    // is static too and would otherwise carry over into later tests.
    void TearDown() override {
        MessengerInternal::Reset();
        engine::ApplicationInfo::SetDevelopmentBuild(false);
    }
    std::vector<nlohmann::json> sent;
};

TEST_F(BufferExtensionTest, PayloadFormsGiveTheirDataTexts) {
    SupportBuffer::GetBugReport();
    SupportBuffer::GetComplaintDetail(42);
    UserBuffer::OneSignalInfo({"id-1", "tok"});
    LoginBuffer::Registration("abc", "\xd0\x9a");
    BufferExtension::Send(protocol::COMMAND_FAMILY::SUPPORT, protocol::SUPPORT_COMMAND::ADD_COMMENT,
                          1, std::string("x"), true);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0]["commandFamily"], 3);
    EXPECT_EQ(sent[0]["command"], 3001);
    EXPECT_EQ(sent[0]["data"], "") << "no payload is the empty text, never null";
    // One number is sent as bare text, a struct as a JSON object, and several values as a JSON
    // array in argument order.
    EXPECT_EQ(sent[1]["data"], "42");
    EXPECT_EQ(sent[2]["command"], 1004);
    EXPECT_EQ(sent[2]["data"], R"({"oneSignalId":"id-1","token":"tok"})");
    // The two bytes D0 9A are the UTF-8 form of code point 041A. Characters outside ASCII are
    // written as escapes, so the data text stays pure ASCII.
    EXPECT_EQ(sent[3]["data"], R"(["abc","\u041a"])");
    EXPECT_EQ(sent[4]["data"], R"([1,"x",true])");
}

TEST_F(BufferExtensionTest, SingleTextIsSentQuotedAndLoginCarriesSevenValues) {
    BufferExtension::Send(protocol::COMMAND_FAMILY::ITEM, protocol::ITEM_COMMAND::BUNDLE_LOADED,
                          std::string("abc"));
    LoginBuffer::Login("dev-1", "dev-1", "1.0", "Linux", "PC", protocol::DEVICE_TYPE::TABLET,
                       std::nullopt);
    ASSERT_EQ(sent.size(), 2u);
    // A single string keeps its JSON quotes, which sets it apart from the empty text used for no
    // payload.
    EXPECT_EQ(sent[0]["data"], "\"abc\"");
    // The enum goes out as its number, 1, and the missing optional as null, so the array keeps its
    // seven positions.
    EXPECT_EQ(sent[1]["data"], R"(["dev-1","dev-1","1.0","Linux","PC",1,null])");
}

TEST_F(BufferExtensionTest, DevelopmentBuildsLogWhatIsSent) {
    LogCapture log;
    // The fixture's listener receives this message, so no warning about a missing listener can
    // disturb the count of zero.
    SupportBuffer::CloseComplaint(7);
    EXPECT_EQ(log.Count(engine::LogType::WARNING), 0u);
    engine::ApplicationInfo::SetDevelopmentBuild(true);
    SupportBuffer::CloseComplaint(7);
    SupportBuffer::GetBugReport();
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "CONNECTION_EVENT_SEND_MESSAGE: SUPPORT_COMMAND_CLOSE_COMPLAINT - 7"));
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "CONNECTION_EVENT_SEND_MESSAGE: SUPPORT_COMMAND_GET_BUGREPORT"));
}

TEST_F(BufferExtensionTest, SendingWithNobodyListeningOnlyWarns) {
    // Removes the listener that SetUp has just added.
    MessengerInternal::Reset();
    LogCapture log;
    DevBuffer::AskLocalization();
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "Broadcasting message CONNECTION_EVENT_SEND_MESSAGE but no listener "
                             "found."));
}

// One input with the result of each of the four parsers. The flags are needed because a failure
// also gives zero or false: FALSE and abc both yield false, but only abc is an error.
struct ScalarCase {
    std::string data;
    int32_t asInt;
    bool asBool;
    float asFloat;
    int64_t asLong;
    bool intFails, boolFails, floatFails, longFails;
};

TEST(BufferExtensionConversions, ScalarsParseOrLogAndGiveZero) {
    // Surrounding spaces, a leading plus and any letter case in the booleans are accepted, while
    // trailing text as in 12abc fails the whole value. 2.5 is not rounded to an integer.
    // 4294967296 is 2 to the power 32, too large for int32_t but fine for int64_t and exact as a
    // float.
    const std::vector<ScalarCase> cases = {
        {"42", 42, false, 42, 42, false, true, false, false},
        {" -7 ", -7, false, -7, -7, false, true, false, false},
        {"+3", 3, false, 3, 3, false, true, false, false},
        {"True", 0, true, 0, 0, true, false, true, true},
        {" FALSE\n", 0, false, 0, 0, true, false, true, true},
        {"abc", 0, false, 0, 0, true, true, true, true},
        {"", 0, false, 0, 0, true, true, true, true},
        {"2.5", 0, false, 2.5f, 0, true, true, false, true},
        {"4294967296", 0, false, 4294967296.0f, 4294967296LL, true, true, false, false},
        {"12abc", 0, false, 0, 0, true, true, true, true},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps errors of earlier rows out of the checks.
        LogCapture log;
        EXPECT_EQ(BufferExtension::ToInt(c.data), c.asInt) << c.data;
        EXPECT_EQ(BufferExtension::ToBool(c.data), c.asBool) << c.data;
        EXPECT_FLOAT_EQ(BufferExtension::ToFloat(c.data), c.asFloat) << c.data;
        EXPECT_EQ(BufferExtension::ToLong(c.data), c.asLong) << c.data;
        EXPECT_EQ(log.Contains(engine::LogType::ERROR, "Cannot parse int from json - " + c.data),
                  c.intFails)
            << c.data;
        EXPECT_EQ(log.Contains(engine::LogType::ERROR, "Cannot parse bool from json - " + c.data),
                  c.boolFails)
            << c.data;
        EXPECT_EQ(log.Contains(engine::LogType::ERROR, "Cannot parse float from json - " + c.data),
                  c.floatFails)
            << c.data;
        EXPECT_EQ(log.Contains(engine::LogType::ERROR, "Cannot parse long from json - " + c.data),
                  c.longFails)
            << c.data;
    }
}

GAME_ENUM(TEST_BOOK_EVENT, BOOK_ARRIVED = 4);
GAME_ENUM(TEST_INFO_COMMAND, BOOK_TEXT = 7000, BIG_NUMBER = 7002);

}  // namespace

// A specialisation must be declared in a namespace that encloses its template, so the unnamed
// namespace is closed before these two and reopened after them.
template <>
struct EventCatalogue<TEST_BOOK_EVENT> {
    static consteval EventPayload PayloadOf(TEST_BOOK_EVENT) { return Carries<size_t>(); }
};

template <>
struct EventCatalogue<TEST_INFO_COMMAND> {
    // BOOK_TEXT is not broadcast under its own name, since its converted value travels as
    // BOOK_ARRIVED. Being consteval, the choice is made at compile time.
    static consteval EventPayload PayloadOf(TEST_INFO_COMMAND e) {
        return e == TEST_INFO_COMMAND::BIG_NUMBER ? Carries<int64_t>() : NotOnTheBus();
    }
};

namespace {

TEST(BufferExtensionRegistrations, CustomConversionBroadcastsUnderItsOwnEvent) {
    MessengerInternal::Reset();
    AbstractBuffer buffer(protocol::COMMAND_FAMILY::INFO);
    // The lambda replaces the standard parsers: the five characters of 12345 arrive as the length
    // 5, not as a number.
    BufferExtension::AddCommand<TEST_INFO_COMMAND::BOOK_TEXT, TEST_BOOK_EVENT::BOOK_ARRIVED,
                                size_t>(buffer,
                                        [](const std::string& data) { return data.size(); });
    BufferExtension::AddLongCommand<TEST_INFO_COMMAND::BIG_NUMBER>(buffer);
    size_t length = 0;
    int64_t number = 0;
    Messenger<size_t>::AddListener(TEST_BOOK_EVENT::BOOK_ARRIVED,
                                   [&](const size_t& n) { length = n; });
    Messenger<int64_t>::AddListener(TEST_INFO_COMMAND::BIG_NUMBER,
                                    [&](const int64_t& n) { number = n; });
    buffer.ExecuteCommand(7000, "12345");
    // This is 2 to the power 53 plus 1, which a double cannot hold, so a detour through floating
    // point would change the last digit.
    buffer.ExecuteCommand(7002, "9007199254740993");
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(number, 9007199254740993LL);
    // The listeners refer to local variables and must not outlive them.
    MessengerInternal::Reset();
}

}  // namespace

}  // namespace game
