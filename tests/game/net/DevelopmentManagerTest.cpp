/*
 * Plays the server's part for DevelopmentManager: envelopes go in through a BufferManager, and the
 * outcome is read from the requests in sent, from the bus, from Localization and from the
 * component's getter. Order matters, because the version and child data answers are heard right
 * after Create, but a login is heard only once the first frame has run. Messenger, Localization
 * and the Instance pointer are shared by the whole process, so the fixture resets the first two
 * and ends the application in between, which takes the component with it.
 */
#include "game/net/DevelopmentManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/BufferManager.h"
#include "support/LogCapture.h"

namespace game {

namespace {

using engine::LogType;
using NEED_UPDATE_EVENT = DevelopmentManager::DEVELOPMENT_EVENT;

std::string Envelope(int family, int command, const std::string& data) {
    return nlohmann::json{{"commandFamily", family}, {"command", command}, {"data", data}}.dump();
}

const std::string kLoginSuccess = Envelope(1, 1000, "");

// Answers use the same family, 8, that the listener in SetUp expects of each request.
std::string Answer(int command, const std::string& data) {
    return Envelope(8, command, data);
}

class DevelopmentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        engine::Localization::SetLanguage("en");
        // Starts from empty tables, so texts found later come from the test itself.
        ASSERT_TRUE(engine::Localization::ReplaceData("{}"));
        app.emplace();
        Messenger<std::string>::AddListener(CONNECTION_EVENT::SEND_MESSAGE,
                                            [this](const std::string& text) {
                                                auto envelope = nlohmann::json::parse(text);
                                                // Checked here once for all tests: each request
                                                // belongs to family 8 and carries no payload. Only
                                                // the command number is kept.
                                                EXPECT_EQ(envelope["commandFamily"], 8);
                                                EXPECT_EQ(envelope["data"], "");
                                                sent.push_back(envelope["command"].get<int>());
                                            });
    }
    void TearDown() override {
        // Ends the application before the bus is reset, so components are torn down while their
        // listeners are still registered.
        app.reset();
        MessengerInternal::Reset();
        engine::Localization::SetLanguage("en");
        EXPECT_TRUE(engine::Localization::ReplaceData("{}"));
    }

    DevelopmentManager* Create(const std::string& name = "DevelopmentManager") {
        return engine::GameObject::Create(name)->AddComponent<DevelopmentManager>();
    }
    void Step() { app->Step(0.02); }

    // Optional so that SetUp and TearDown decide when the application starts and ends relative to
    // the resets of shared state.
    std::optional<engine::Application> app;
    BufferManager manager;
    std::vector<int> sent;
};

TEST_F(DevelopmentManagerTest, EveryLoginFromTheFirstFrameOnAsksForTheSwitchesInOrder) {
    auto* dev = Create();
    EXPECT_EQ(DevelopmentManager::Instance, dev);
    // The manager moves its object to the persistent scene, unlike a second instance, which stays
    // where it was created.
    EXPECT_EQ(dev->gameObject()->scene(), &app->scenes().persistentScene());
    {
        LogCapture log;
        // Sent before the first frame on purpose: nobody listens yet, so there is a warning and no
        // request.
        manager.ExecuteCommand(kLoginSuccess);
        EXPECT_TRUE(
            log.Contains(LogType::WARNING,
                         "Broadcasting message USER_COMMAND_LOGIN_SUCCESS but no listener found."))
            << "the login handler comes with the first frame";
    }
    EXPECT_TRUE(sent.empty());

    Step();
    manager.ExecuteCommand(kLoginSuccess);
    EXPECT_EQ(sent, (std::vector<int>{8007, 8006, 8011, 8016}));
    // The login handler stays registered after use, so a second login repeats all four requests.
    manager.ExecuteCommand(kLoginSuccess);
    EXPECT_EQ(sent, (std::vector<int>{8007, 8006, 8011, 8016, 8007, 8006, 8011, 8016}))
        << "a reconnection logs in and asks again";

    sent.clear();
    // This request is not part of the login sequence and goes out only when called for.
    dev->GetPlatformUpdateUrls();
    EXPECT_EQ(sent, (std::vector<int>{8008}));
}

TEST_F(DevelopmentManagerTest, VersionAnswerBecomesTheNeedUpdateEvent) {
    // The key of a nested enum starts with the enclosing class and a plus sign, which keeps it
    // apart from other enums with the same name.
    EXPECT_EQ(EnumExtensions::GetEventKey(NEED_UPDATE_EVENT::NEED_UPDATE),
              "DevelopmentManager+DEVELOPMENT_EVENT_NEED_UPDATE");
    EXPECT_EQ(static_cast<int>(NEED_UPDATE_EVENT::NEED_UPDATE), 6);
    std::vector<bool> heard;
    Messenger<bool>::AddListener(NEED_UPDATE_EVENT::NEED_UPDATE,
                                 [&](const bool& needUpdate) { heard.push_back(needUpdate); });
    Create();
    // No frame is needed first. The answer is passed on unchanged under the new event, and True
    // and true count as the same.
    manager.ExecuteCommand(Answer(8007, "false"));
    manager.ExecuteCommand(Answer(8007, "True"));
    manager.ExecuteCommand(Answer(8007, "true"));
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));
}

TEST_F(DevelopmentManagerTest, ChildDataPopupSwitchKeepsTheLatestAnswer) {
    auto* dev = Create();
    EXPECT_FALSE(dev->NeedShowChildDataPopup());
    manager.ExecuteCommand(Answer(8011, "TRUE"));
    EXPECT_TRUE(dev->NeedShowChildDataPopup());
    manager.ExecuteCommand(Answer(8011, "false"));
    EXPECT_FALSE(dev->NeedShowChildDataPopup());
}

TEST_F(DevelopmentManagerTest, OnlyTheFirstLocalizationOfARunApplies) {
    int refreshes = 0;
    // The id is kept because the listener refers to a local variable and has to be removed before
    // the test returns.
    const int id = engine::Localization::AddChangedListener([&] { ++refreshes; });
    ASSERT_TRUE(engine::Localization::LoadTables(R"({"en":{"update":"Update"}})"));
    Create();
    Step();

    // The first answer overrides the loaded text and notifies listeners once. Its handler then
    // leaves the bus, so the second answer finds no listener and changes nothing.
    manager.ExecuteCommand(Answer(8006, R"({"en":{"update":"Update now"},"ru":{"update":"Да"}})"));
    EXPECT_EQ(engine::Localization::Get("update"), "Update now");
    EXPECT_EQ(refreshes, 1);

    LogCapture log;
    manager.ExecuteCommand(Answer(8006, R"({"en":{"update":"Later"}})"));
    EXPECT_TRUE(
        log.Contains(LogType::WARNING,
                     "Broadcasting message DEV_COMMAND_GET_LOCALIZATION but no listener found."));
    EXPECT_EQ(engine::Localization::Get("update"), "Update now");
    EXPECT_EQ(refreshes, 1);
    engine::Localization::RemoveChangedListener(id);
}

TEST_F(DevelopmentManagerTest, MalformedLocalizationKeepsTheTextsAndUsesUpTheAnswer) {
    ASSERT_TRUE(engine::Localization::LoadTables(R"({"en":{"update":"Update"}})"));
    Create();
    Step();
    LogCapture log;
    // A bad table still counts as the one answer: it logs a single warning, leaves the texts alone
    // and uses up the handler, so the valid table that follows is ignored.
    manager.ExecuteCommand(Answer(8006, "not a table"));
    EXPECT_EQ(engine::Localization::Get("update"), "Update");
    EXPECT_EQ(log.Count(LogType::WARNING), 1u);
    manager.ExecuteCommand(Answer(8006, R"({"en":{"update":"Later"}})"));
    EXPECT_EQ(engine::Localization::Get("update"), "Update");
}

TEST_F(DevelopmentManagerTest, SecondInstanceStaysInertAndTheFirstEndsWithItsObject) {
    std::vector<bool> heard;
    Messenger<bool>::AddListener(NEED_UPDATE_EVENT::NEED_UPDATE,
                                 [&](const bool& needUpdate) { heard.push_back(needUpdate); });
    auto* first = Create("first");
    auto* second = Create("second");
    EXPECT_EQ(DevelopmentManager::Instance, first);
    EXPECT_NE(second->gameObject()->scene(), &app->scenes().persistentScene());
    Step();
    manager.ExecuteCommand(kLoginSuccess);
    manager.ExecuteCommand(Answer(8007, "true"));
    manager.ExecuteCommand(Answer(8011, "true"));
    // Four requests, not eight: the second instance does not react to the login. Likewise the
    // version event is heard only once.
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_FALSE(second->NeedShowChildDataPopup());

    // Removing the spare instance must not clear the pointer to the first one.
    engine::Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(DevelopmentManager::Instance, first);

    LogCapture log;
    engine::Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(DevelopmentManager::Instance, nullptr);
    // Destroying the first instance takes its listeners off the bus without a complaint.
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
    log.Clear();
    sent.clear();
    manager.ExecuteCommand(kLoginSuccess);
    EXPECT_TRUE(sent.empty());
    // No localization answer has come in this test, so the handler was still waiting when its
    // component was destroyed and had to be removed with it.
    manager.ExecuteCommand(Answer(8006, R"({"en":{}})"));
    EXPECT_TRUE(
        log.Contains(LogType::WARNING,
                     "Broadcasting message DEV_COMMAND_GET_LOCALIZATION but no listener found."))
        << "the unanswered localization handler goes with its component";
}

TEST_F(DevelopmentManagerTest, DestroyAfterTheLocalizationAnswerEndsCleanly) {
    auto* dev = Create();
    Step();
    // Uses up the localization handler, so the later teardown meets a listener that is already
    // gone and must still log no warning.
    manager.ExecuteCommand(Answer(8006, R"({"en":{}})"));
    LogCapture log;
    engine::Object::Destroy(dev->gameObject());
    Step();
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
    EXPECT_EQ(DevelopmentManager::Instance, nullptr);
}

}  // namespace

}  // namespace game
