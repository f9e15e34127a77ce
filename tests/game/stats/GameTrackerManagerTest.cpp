/*
 * Runs the session and usage counters through simulated application runs and checks what survives
 * in the preferences. GameTrackerManager keeps its numbers through PrefsStorage, so a run always
 * creates the storage first and the tracker second. A session is counted by the tracker's first
 * frame, which is why most tests call app.Step before looking at anything. Restart plays the end
 * of one run and the beginning of the next on the same preferences folder.
 */
#include "game/stats/GameTrackerManager.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "game/net/InternetChecker.h"
#include "game/storage/PrefsStorage.h"
#include "support/LogCapture.h"
#include "tests/game/storage/PrefsTestFolder.h"

namespace game {

namespace {

using engine::Preferences;

class GameTrackerManagerTest : public ::testing::Test {
protected:
    void SetUp() override { StartRun(); }
    // The checker is put into this static by hand in one test, so it is cleared here before the
    // next test could meet a stale pointer.
    void TearDown() override { InternetChecker::Instance = nullptr; }

    // The start scene's two services, as a run begins.
    void StartRun() {
        engine::GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
        tracker = AddTracker();
    }
    GameTrackerManager* AddTracker() {
        return engine::GameObject::Create("GameTrackerManager")->AddComponent<GameTrackerManager>();
    }
    // The run ends (abruptly or not: the counters were already saved) and the next one starts.
    void Restart() {
        // Both objects are looked up before either is destroyed, because Instance becomes null
        // with its component. The tracker goes first, while the storage it writes through still
        // exists.
        engine::GameObject* trackerObject = GameTrackerManager::Instance->gameObject();
        engine::GameObject* prefsObject = PrefsStorage::Instance->gameObject();
        trackerObject->DestroyNow();
        prefsObject->DestroyNow();
        Preferences::Reload();
        StartRun();
    }
    static int32_t StoredInt(const char* key) {
        // The reload makes the answer come from what was saved, and -100, a value no counter
        // reaches, marks a missing key.
        Preferences::Reload();
        return Preferences::GetInt(key, -100);
    }

    PrefsTestFolder data;
    engine::Application app;
    LogCapture log;
    GameTrackerManager* tracker = nullptr;
};

TEST_F(GameTrackerManagerTest, EveryStartCountsOneSessionOnTheFirstFrame) {
    EXPECT_EQ(GameTrackerManager::Instance, tracker);
    EXPECT_EQ(tracker->gameObject()->scene(), &app.scenes().persistentScene());
    // Creating the component counts nothing yet; the first step does, and the second step must not
    // count again.
    EXPECT_EQ(tracker->GetSessionsCount(), 0);
    app.Step(0.02);
    EXPECT_EQ(tracker->GetSessionsCount(), 1);
    app.Step(0.02);
    EXPECT_EQ(tracker->GetSessionsCount(), 1);
    // Saved at once, so a run that ends without cleanup still counts.
    EXPECT_EQ(StoredInt("sessions_count"), 1);

    Restart();
    app.Step(0.02);
    EXPECT_EQ(tracker->GetSessionsCount(), 2);
}

TEST_F(GameTrackerManagerTest, CountersForwardToThePreferences) {
    app.Step(0.02);
    tracker->IncrementCatalogEntriesCount();
    tracker->IncrementCatalogEntriesCount();
    tracker->IncrementColoringEntriesCount();
    auto* checkerObject = engine::GameObject::Create("InternetChecker");
    // On an inactive object the checker does not run by itself, so availableServer keeps the value
    // set here.
    checkerObject->SetActive(false);
    auto* checker = checkerObject->AddComponent<InternetChecker>();
    checker->availableServer = true;
    InternetChecker::Instance = checker;
    tracker->IncrementColoringEntriesCount();
    tracker->SetUserSentChildData();
    tracker->SetHelperAsActive();

    EXPECT_EQ(tracker->GetCatalogEntriesCount(), 2);
    EXPECT_EQ(tracker->GetColoringEntriesCount(), 2);
    // Of the two coloring entries only the second came while the server was available.
    EXPECT_EQ(tracker->GetColoringEntriesOnlineCount(), 1);
    EXPECT_TRUE(tracker->IsUserSentChildData());
    EXPECT_TRUE(tracker->IsHelperActive());
    EXPECT_EQ(PrefsStorage::Instance->GetCatalogEntriesCount(), 2);

    Restart();
    EXPECT_EQ(tracker->GetCatalogEntriesCount(), 2);
    EXPECT_EQ(tracker->GetColoringEntriesCount(), 2);
    EXPECT_EQ(tracker->GetColoringEntriesOnlineCount(), 1);
    EXPECT_TRUE(tracker->IsUserSentChildData());
    EXPECT_TRUE(tracker->IsHelperActive());
}

TEST_F(GameTrackerManagerTest, ClearTrackerDataDeletesTheKeysWhenDestroyed) {
    app.Step(0.02);
    tracker->IncrementCatalogEntriesCount();
    tracker->SetHelperAsActive();
    tracker->clearTrackerData = true;
    tracker->gameObject()->DestroyNow();
    EXPECT_EQ(GameTrackerManager::Instance, nullptr);
    EXPECT_EQ(StoredInt("sessions_count"), -100);
    EXPECT_EQ(StoredInt("catalog_entries_count"), -100);
    // The clearing covers the counters but spares the helper flag.
    EXPECT_EQ(StoredInt("helper_active"), 1);
}

TEST_F(GameTrackerManagerTest, LaterInstanceDoesNotRegisterButCountsItsStart) {
    GameTrackerManager* second = AddTracker();
    EXPECT_EQ(GameTrackerManager::Instance, tracker);
    EXPECT_NE(second->gameObject()->scene(), &app.scenes().persistentScene());
    app.Step(0.02);
    // Each of the two trackers counted its own first frame, so one step gives 2.
    EXPECT_EQ(tracker->GetSessionsCount(), 2);
    second->gameObject()->DestroyNow();
    EXPECT_EQ(GameTrackerManager::Instance, tracker);
}

TEST_F(GameTrackerManagerTest, WithoutPreferencesNothingIsCounted) {
    PrefsStorage::Instance->gameObject()->DestroyNow();
    log.Clear();
    tracker->IncrementCatalogEntriesCount();
    EXPECT_EQ(tracker->GetCatalogEntriesCount(), 0);
    EXPECT_FALSE(tracker->IsHelperActive());
    // One increment and two reads without storage log one warning each; the reads fall back to 0
    // and false.
    EXPECT_EQ(log.Count(engine::LogType::WARNING), 3u);
}

}  // namespace

}  // namespace game
