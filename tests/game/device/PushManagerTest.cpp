#include "game/device/PushManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/stats/GameTrackerManager.h"
#include "game/storage/PrefsStorage.h"
#include "protocol/CommandEnums.h"
#include "tests/game/storage/PrefsTestFolder.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using Settings = std::optional<protocol::OneSignalSettingsView>;

class CountingPushService : public PushService {
public:
    void StartPush() override { ++starts; }
    int starts = 0;
};

// A run's manager over fresh counters, with the scene's values given before it wakes; what it
// sends and how often it starts the push service are recorded.
class PushManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        Messenger<std::string>::AddListener(CONNECTION_EVENT::SEND_MESSAGE,
                                            [this](const std::string& envelope) {
                                                sent.push_back(nlohmann::json::parse(envelope));
                                            });
        engine::GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
        engine::GameObject::Create("GameTrackerManager")->AddComponent<GameTrackerManager>();
    }
    // The objects go first, taking their registrations with them.
    void TearDown() override {
        app.reset();
        MessengerInternal::Reset();
    }

    PushManager* Create(bool startApp, bool parentsPage, bool entries, int32_t threshold) {
        auto* object = engine::GameObject::Create("PushManager");
        object->SetActive(false);
        auto* created = object->AddComponent<PushManager>();
        created->pushInStartApp = startApp;
        created->pushInParentsPage = parentsPage;
        created->pushInColoringEntriesCount = entries;
        created->coloringEntriesCountToInitPush = threshold;
        created->pushService = service;
        object->SetActive(true);
        app->Step(0.02);
        return created;
    }
    static void Receive(const Settings& settings) {
        Messenger<Settings>::Broadcast(protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS, settings);
    }
    static void Color(int times) {
        for (int i = 0; i < times; ++i) {
            GameTrackerManager::Instance->IncrementColoringEntriesCount();
        }
    }

    PrefsTestFolder data;
    std::optional<engine::Application> app{std::in_place};
    LogCapture log;
    std::shared_ptr<CountingPushService> service = std::make_shared<CountingPushService>();
    std::vector<nlohmann::json> sent;
};

TEST_F(PushManagerTest, AsksForTheSettingsAfterEveryLogin) {
    Create(false, false, false, 0);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["commandFamily"], static_cast<int>(protocol::COMMAND_FAMILY::INFO));
    EXPECT_EQ(sent[0]["command"], static_cast<int>(protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS));
}

TEST_F(PushManagerTest, StartAppSettingsStartPushAtOnceAndLaterTriggersChangeNothing) {
    PushManager* push = Create(false, false, false, 0);
    EXPECT_TRUE(push->oneSignalInit);
    EXPECT_FALSE(push->IsOneSignalInited());

    Receive(protocol::OneSignalSettingsView{true, true, true, 1});
    EXPECT_TRUE(push->IsPushInStartApp());
    EXPECT_TRUE(push->IsPushInParentsPage());
    EXPECT_TRUE(push->IsPushInColoringEntriesCount());
    EXPECT_EQ(push->GetColoringEntriesCountToInitPush(), 1);
    EXPECT_TRUE(push->IsOneSignalInited());
    EXPECT_FALSE(push->oneSignalInit);
    EXPECT_EQ(service->starts, 1);

    Receive(protocol::OneSignalSettingsView{true, false, false, 0});
    push->OnParentsPageOpened();
    Color(3);
    app->Step(0.02);
    push->Init();
    EXPECT_EQ(service->starts, 1);
    EXPECT_TRUE(push->IsOneSignalInited());
}

TEST_F(PushManagerTest, WithoutSettingsOnlyTheScenesEntriesRuleStartsPush) {
    // The scene's values hold: no start at application start, none on the parents' page.
    PushManager* push = Create(false, false, true, 2);
    push->OnParentsPageOpened();
    Color(1);
    app->Step(0.02);
    EXPECT_FALSE(push->IsOneSignalInited());
    Color(1);
    app->Step(0.02);
    EXPECT_TRUE(push->IsOneSignalInited());
    app->Step(0.02);
    EXPECT_EQ(service->starts, 1);
}

TEST_F(PushManagerTest, WithoutSettingsInitStartsPushOnce) {
    PushManager* push = Create(false, false, false, 0);
    app->Step(0.02);
    EXPECT_FALSE(push->IsOneSignalInited());
    push->Init();
    push->Init();
    EXPECT_TRUE(push->IsOneSignalInited());
    EXPECT_EQ(service->starts, 1);
}

// A server that leaves the entries rule off sends a threshold of 0, which every count meets.
TEST_F(PushManagerTest, EntriesCountStartsPushOnlyWhenTheSettingsAskForIt) {
    PushManager* push = Create(false, false, true, 5);
    Receive(protocol::OneSignalSettingsView{false, false, false, 0});
    Color(3);
    app->Step(0.02);
    EXPECT_FALSE(push->IsOneSignalInited());
    EXPECT_EQ(service->starts, 0);
}

TEST_F(PushManagerTest, ParentsPageStartsPushWhenTheSettingsSaySo) {
    PushManager* push = Create(false, false, false, 0);
    push->OnParentsPageOpened();
    EXPECT_FALSE(push->IsOneSignalInited());
    Receive(protocol::OneSignalSettingsView{false, true, false, 0});
    EXPECT_FALSE(push->IsOneSignalInited());
    push->OnParentsPageOpened();
    push->OnParentsPageOpened();
    EXPECT_TRUE(push->IsOneSignalInited());
    EXPECT_EQ(service->starts, 1);
}

TEST_F(PushManagerTest, EmptySettingsKeepTheScenesValues) {
    PushManager* push = Create(true, false, false, 0);
    EXPECT_FALSE(push->IsOneSignalInited());
    Receive(std::nullopt);
    EXPECT_TRUE(push->IsOneSignalInited());
    EXPECT_TRUE(push->IsPushInStartApp());
    EXPECT_EQ(service->starts, 1);
}

TEST_F(PushManagerTest, ASecondManagerStaysInertAndTheFirstClearsInstance) {
    PushManager* first = Create(false, false, false, 0);
    auto second = std::make_shared<CountingPushService>();
    auto* object = engine::GameObject::Create("PushManager2");
    object->SetActive(false);
    auto* other = object->AddComponent<PushManager>();
    other->pushService = second;
    other->pushInStartApp = true;
    object->SetActive(true);
    app->Step(0.02);
    EXPECT_EQ(PushManager::Instance, first);
    EXPECT_FALSE(other->oneSignalInit);
    Receive(protocol::OneSignalSettingsView{true, false, false, 0});
    EXPECT_EQ(second->starts, 0);
    EXPECT_EQ(service->starts, 1);
    first->gameObject()->DestroyNow();
    EXPECT_EQ(PushManager::Instance, nullptr);
}

TEST_F(PushManagerTest, ThePlainServiceNotesTheMomentInTheLog) {
    auto* object = engine::GameObject::Create("PushManager");
    object->AddComponent<PushManager>()->Init();
    EXPECT_EQ(log.Count(engine::LogType::LOG, PushService::kStartedText), 1u);
}

}  // namespace

}  // namespace game
