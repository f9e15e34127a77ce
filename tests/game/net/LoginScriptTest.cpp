/*
 * Tests the choice between tablet and phone as a pure function of screen size and density, then
 * the login component itself. That component broadcasts a request for a connection when it starts
 * and sends its login envelope when told that a link is up. The fixture counts the requests and
 * keeps the envelopes as parsed JSON. Broadcasting the success event by hand is enough to trigger
 * a login, so no socket is needed.
 */
#include "game/events/CommandEvents.h"
#include "game/net/LoginScript.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/platform/ApplicationInfo.h"
#include "engine/platform/DeviceInfo.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/Connection.h"
#include "protocol/CommandEnums.h"
#include "support/LogCapture.h"

namespace game {

namespace {

TEST(LoginScriptDeviceType, TabletsAreWideEnoughAndLargerThanSixAndAHalfInches) {
    struct Case {
        int width, height;
        float dpi;
        protocol::DEVICE_TYPE expected;
    };
    // The size is the diagonal in pixels divided by the density: 2048 by 1536 has a diagonal of
    // 2560, and 2560 / 264 is about 9.7. For 390 by 520 it is 650 / 100, exactly 6.5, which shows
    // that the limit itself still counts as a phone. The 2400 by 1080 case would measure about 26
    // inches, so there the shape overrules the size.
    const std::vector<Case> cases = {
        {2048, 1536, 264, protocol::DEVICE_TYPE::TABLET},  // 9.7 inches
        {1536, 2048, 264, protocol::DEVICE_TYPE::TABLET},  // either orientation
        {1920, 1080, 160, protocol::DEVICE_TYPE::TABLET},  // 1920 / 1080 is 1: size decides
        {1920, 1080, 440, protocol::DEVICE_TYPE::PHONE},   // 5 inches
        {2400, 1080, 100, protocol::DEVICE_TYPE::PHONE},   // twice as long as wide: always a phone
        {390, 520, 100, protocol::DEVICE_TYPE::PHONE},     // exactly 6.5 inches is a phone
        {1024, 768, 0, protocol::DEVICE_TYPE::TABLET},     // no density: larger than any limit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoginScript::GetDeviceType(c.width, c.height, c.dpi), c.expected)
            << c.width << "x" << c.height << " at " << c.dpi;
    }
}

class LoginScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride("device-42");
        // Envelopes are parsed on arrival, so a text that is not valid JSON fails right at the
        // broadcast.
        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::SEND_MESSAGE,
            [this](const std::string& text) { sent.push_back(nlohmann::json::parse(text)); });
        Messenger<>::AddListener(CONNECTION_EVENT::CREATE_CONNECTION, [this] { ++creates; });
    }
    // The device id and the build flag are static overrides that outlive the fixture, so they are
    // put back for the tests that follow.
    void TearDown() override {
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride("");
        engine::ApplicationInfo::SetDevelopmentBuild(false);
    }
    // The object is inactive while the component is added, so testVersion is in place before the
    // component starts. The single step then runs its first frame, and by the return the
    // connection request has been counted.
    LoginScript* MakeLogin(int testVersion) {
        auto* object = engine::GameObject::Create("LoginScript");
        object->SetActive(false);
        auto* login = object->AddComponent<LoginScript>();
        login->testVersion.version = testVersion;
        object->SetActive(true);
        app.Step(0.02);
        return login;
    }

    engine::Application app;
    LogCapture log;
    std::vector<nlohmann::json> sent;
    int creates = 0;
};

TEST_F(LoginScriptTest, FirstFrameAsksForAConnectionAndEachLinkLogsIn) {
    LoginScript* login = MakeLogin(7);
    EXPECT_EQ(LoginScript::Instance, login);
    EXPECT_EQ(creates, 1);
    Messenger<>::Broadcast(protocol::LOGIN_COMMAND::CONNECT_SUCCESS);
    // The second broadcast shows that logging in is not a one-time step: a link that replaces a
    // lost one needs its own login.
    Messenger<>::Broadcast(protocol::LOGIN_COMMAND::CONNECT_SUCCESS);
    ASSERT_EQ(sent.size(), 2u) << "every new link logs in again";
    EXPECT_EQ(sent[0]["commandFamily"], 0);
    EXPECT_EQ(sent[0]["command"], 1);
    // The data field is a string containing JSON, so it takes a second parse to reach the list of
    // values.
    nlohmann::json values = nlohmann::json::parse(sent[0]["data"].get<std::string>());
    ASSERT_EQ(values.size(), 7u);
    EXPECT_EQ(values[0], "device-42");
    EXPECT_EQ(values[1], "device-42");
    EXPECT_EQ(values[2], engine::ApplicationInfo::version()) << "a release build has no suffix";
    EXPECT_EQ(values[3], "Linux");
    EXPECT_EQ(values[5], static_cast<int>(protocol::DEVICE_TYPE::TABLET)) << "2048x1536 at 264 dpi";
    EXPECT_TRUE(values[6].is_string()) << "the referrer's failure text stands in for it";
}

TEST_F(LoginScriptTest, DevelopmentBuildsAppendTheTestVersion) {
    engine::ApplicationInfo::SetDevelopmentBuild(true);
    LoginScript* login = MakeLogin(7);
    // With a test version of 7 the result is the application version followed by ".7".
    EXPECT_EQ(login->Version, engine::ApplicationInfo::version() + ".7");
}

TEST_F(LoginScriptTest, SecondInstanceStaysInert) {
    LoginScript* first = MakeLogin(1);
    // The second component gets the same activation and first frame as the first, yet it must
    // neither replace Instance nor ask for another connection.
    MakeLogin(1);
    EXPECT_EQ(LoginScript::Instance, first);
    EXPECT_EQ(creates, 1);
}

TEST_F(LoginScriptTest, ResumingAsksForAConnectionOnlyWithoutATransport) {
    MakeLogin(1);
    // This Connection is added without being told to connect, so it has no transport. The counter
    // is cleared afterwards because MakeLogin has already caused one request.
    auto* object = engine::GameObject::Create("Connection");
    object->AddComponent<Connection>();
    creates = 0;
    app.SetPaused(true);
    EXPECT_EQ(creates, 0) << "pausing asks for nothing";
    app.SetPaused(false);
    EXPECT_EQ(creates, 1);
}

}  // namespace

}  // namespace game
