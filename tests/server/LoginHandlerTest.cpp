#include "server/LoginHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLink.h"
#include "support/LogCapture.h"

namespace server {

namespace {

class ServerLoginHandlerTest : public ::testing::Test {
protected:
    ServerLoginHandlerTest() { LoginHandler::Register(commands); }

    // The command answered to a LOGIN with this data.
    int32_t AnswerTo(const std::string& data) {
        FakeLink link;
        protocol::ServerCommandView login(protocol::COMMAND_FAMILY::LOGIN,
                                          static_cast<int32_t>(protocol::LOGIN_COMMAND::LOGIN));
        login.data = data;
        (*commands.Find(protocol::COMMAND_FAMILY::LOGIN, login.command))(link, login);
        const std::vector<protocol::ServerCommandView> sent = link.Commands();
        return sent.size() == 1 ? sent[0].command : -1;
    }

    CommandTable commands;
    LogCapture log;
};

constexpr int32_t kSuccess = static_cast<int32_t>(protocol::USER_COMMAND::LOGIN_SUCCESS);
constexpr int32_t kFail = static_cast<int32_t>(protocol::LOGIN_COMMAND::LOGIN_FAIL);

}  // namespace

TEST_F(ServerLoginHandlerTest, WellFormedLoginSucceedsAndAnythingElseFails) {
    struct Case {
        const char* data;
        int32_t answer;
    };
    // The good rows show what is free: the first two entries may differ, the sixth may be
    // negative, and the last may be null, empty or a text. The bad rows mostly spoil one thing
    // each: six or eight entries, an object instead of a list, a wrong type, a fraction, a number
    // beyond 32 bits, empty ids, or JSON that breaks off.
    const std::vector<Case> cases = {
        {R"(["id","id","1.4","Linux","pc",1,null])", kSuccess},
        {R"(["id","id","1.4.7","Android","Pixel",0,"utm_source=store"])", kSuccess},
        {R"(["id","other","1.4","Linux","pc",-1,""])", kSuccess},
        {R"(["id","id","1.4","Linux","pc",1])", kFail},
        {R"(["id","id","1.4","Linux","pc",1,null,"extra"])", kFail},
        {R"({"login":"id"})", kFail},
        {R"([7,"id","1.4","Linux","pc",1,null])", kFail},
        {R"(["id","id","1.4","Linux",null,1,null])", kFail},
        {R"(["id","id","1.4","Linux","pc","1",null])", kFail},
        {R"(["id","id","1.4","Linux","pc",1.5,null])", kFail},
        {R"(["id","id","1.4","Linux","pc",4294967296,null])", kFail},
        {R"(["id","id","1.4","Linux","pc",1,42])", kFail},
        {R"(["","","1.4","Linux","pc",1,null])", kFail},
        {R"(["id","id")", kFail},
        {"", kFail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnswerTo(c.data), c.answer) << c.data;
    }
}

TEST_F(ServerLoginHandlerTest, SuccessRemembersTheDeviceOnTheLinkAndFailureLeavesItAlone) {
    FakeLink link;
    protocol::ServerCommandView login(protocol::COMMAND_FAMILY::LOGIN,
                                      static_cast<int32_t>(protocol::LOGIN_COMMAND::LOGIN));
    const auto& handler = *commands.Find(protocol::COMMAND_FAMILY::LOGIN, login.command);
    login.data = R"(["device-1","device-1","1.4","Linux","pc",1,null])";
    handler(link, login);
    login.data = "[]";
    handler(link, login);
    EXPECT_TRUE(link.state().loggedIn);
    EXPECT_EQ(link.state().deviceId, "device-1");
    EXPECT_EQ(link.state().version, "1.4");
    EXPECT_EQ(link.state().platform, "Linux");
    EXPECT_EQ(link.state().deviceModel, "pc");
    EXPECT_EQ(link.state().deviceType, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "link 7 (fake): malformed login refused"));
}

}  // namespace server
