/*
 * Checks the component that holds the player's flags, tutorial progress and counters in memory and
 * mirrors them in Preferences. Launch creates it and loads the stored values; Restart destroys it,
 * drops the values in memory and launches it again, so what comes back has been through the file.
 * Some setters save at once, while others leave their change pending until the next save or until
 * the component is destroyed. The last tests cover a second instance and the voice language, which
 * is taken over once the localization is ready.
 */
#include "game/storage/PrefsStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Preferences.h"
#include "game/net/InternetChecker.h"
#include "support/LogCapture.h"
#include "tests/game/storage/PrefsTestFolder.h"

namespace game {

namespace {

using engine::LogType;
using engine::Preferences;

// Members are destroyed in reverse order: the log capture goes first, then the application, and
// the preferences folder last, so it outlives the application that uses it.
class PrefsStorageTest : public ::testing::Test {
protected:
    // Several tests change the language, which is shared by all of them, so it is set before and
    // after each test.
    void SetUp() override { engine::Localization::SetLanguage("en"); }
    void TearDown() override {
        engine::Localization::SetLanguage("en");
        // Without a checker the game counts as offline, which is how the next test should begin.
        InternetChecker::Instance = nullptr;
    }

    // Creates the storage as the start scene does.
    PrefsStorage* Launch() {
        auto* object = engine::GameObject::Create("PrefsStorage");
        return object->AddComponent<PrefsStorage>();
    }
    // Ends the run as the game does, then starts the next one from what reached the file.
    PrefsStorage* Restart() {
        // Destroying the storage saves pending changes, so it has to happen before the Reload that
        // would drop them.
        if (PrefsStorage::Instance) {
            PrefsStorage::Instance->gameObject()->DestroyNow();
        }
        Preferences::Reload();
        return Launch();
    }
    // What the file holds, without the values in memory.
    static bool StoredKey(const char* key) {
        // Reload also throws away changes that were not saved yet. Calling this or StoredInt in
        // the middle of a test therefore affects what a later save can write.
        Preferences::Reload();
        return Preferences::HasKey(key);
    }
    // The fallback of -100 is a value no test stores, so a missing key cannot pass for a stored
    // one.
    static int32_t StoredInt(const char* key, int32_t fallback = -100) {
        Preferences::Reload();
        return Preferences::GetInt(key, fallback);
    }
    void SetOnline(bool online) {
        auto* object = engine::GameObject::Create("InternetChecker");
        // The object is made inactive before the component is added, and the flags and the
        // instance are then set by hand.
        object->SetActive(false);
        auto* checker = object->AddComponent<InternetChecker>();
        checker->availableInternet = true;
        // The internet flag stays true in both cases, so being offline here means that the server
        // cannot be reached.
        checker->availableServer = online;
        InternetChecker::Instance = checker;
    }

    PrefsTestFolder data;
    engine::Application app;
    LogCapture log;
};

TEST_F(PrefsStorageTest, FirstStartCreatesSoundAndTutorialKeysOnly) {
    PrefsStorage* prefs = Launch();
    EXPECT_EQ(PrefsStorage::Instance, prefs);
    EXPECT_TRUE(prefs->isSoundOn());
    EXPECT_FALSE(prefs->IsTutorialActive());
    EXPECT_EQ(prefs->GetTutorialStageID(), 1);
    EXPECT_EQ(prefs->GetTutorialColoringPageID(), "");
    EXPECT_FALSE(prefs->IsHelperActive());
    EXPECT_FALSE(prefs->IsUserSentChildData());
    EXPECT_EQ(prefs->GetSessionsCount(), 0);

    // Saved at once, not only when the object goes away.
    EXPECT_EQ(StoredInt("IsSoundOn"), 1);
    EXPECT_EQ(StoredInt("tutorial"), 0);
    EXPECT_EQ(StoredInt("tutorial_stage"), 1);
    // These keys appear with their first write, not at the first start. For the child data key
    // that matters, since its mere presence counts as true.
    for (const char* key : {"sessions_count", "catalog_entries_count", "coloring_entries_count",
                            "coloring_entries_online_count", "user_sent_child_data",
                            "helper_active", "tutorialColoringPageID"}) {
        EXPECT_FALSE(StoredKey(key)) << key;
    }
    // The storage moves to the persistent scene, unlike a second instance, which stays where it
    // was created.
    EXPECT_EQ(prefs->gameObject()->scene(), &app.scenes().persistentScene());
}

// Loading normalizes the flag: a stored 5 reads as off and is written back as 0.
TEST_F(PrefsStorageTest, StoredSoundFlagIsOnOnlyForOneAndIsRewritten) {
    struct Case {
        int32_t stored;
        bool on;
        int32_t rewritten;
    };
    for (const Case& c :
         std::vector<Case>{{1, true, 1}, {0, false, 0}, {5, false, 0}, {-1, false, 0}}) {
        SCOPED_TRACE(c.stored);
        Preferences::SetInt("IsSoundOn", c.stored);
        // In the first round there is no storage yet whose destruction would save, so without this
        // call the Reload in Restart would drop the value.
        EXPECT_TRUE(Preferences::Save());
        EXPECT_EQ(Restart()->isSoundOn(), c.on);
        EXPECT_EQ(StoredInt("IsSoundOn"), c.rewritten);
    }
    // A value of another kind reads as 0: off.
    Preferences::SetString("IsSoundOn", "1");
    // No explicit save is needed here: the storage from the last case is still alive, and
    // destroying it saves the string.
    EXPECT_FALSE(Restart()->isSoundOn());
    EXPECT_EQ(StoredInt("IsSoundOn"), 0);
}

TEST_F(PrefsStorageTest, SettingSoundWritesAndSaves) {
    PrefsStorage* prefs = Launch();
    prefs->SetIsSoundOn(false);
    EXPECT_FALSE(prefs->isSoundOn());
    EXPECT_EQ(StoredInt("IsSoundOn"), 0);
    prefs->SetIsSoundOn(true);
    EXPECT_EQ(StoredInt("IsSoundOn"), 1);
}

TEST_F(PrefsStorageTest, StoredFlagsAndCountersAreLoaded) {
    Preferences::SetInt("user_sent_child_data", 0);
    // Neither 0 nor 1, to show that other values don't count as on.
    Preferences::SetInt("helper_active", 2);
    Preferences::SetInt("tutorial", 1);
    Preferences::SetInt("tutorial_stage", 3);
    Preferences::SetInt("sessions_count", 7);
    Preferences::SetInt("catalog_entries_count", 4);
    Preferences::SetInt("coloring_entries_count", 3);
    Preferences::SetInt("coloring_entries_online_count", 2);
    EXPECT_TRUE(Preferences::Save());
    PrefsStorage* prefs = Restart();
    // Only the presence of the child data key counts; the helper needs exactly 1.
    EXPECT_TRUE(prefs->IsUserSentChildData());
    EXPECT_FALSE(prefs->IsHelperActive());
    EXPECT_TRUE(prefs->IsTutorialActive());
    EXPECT_EQ(prefs->GetTutorialStageID(), 3);
    EXPECT_EQ(prefs->GetSessionsCount(), 7);
    EXPECT_EQ(prefs->GetCatalogEntriesCount(), 4);
    EXPECT_EQ(prefs->GetColoringEntriesCount(), 3);
    EXPECT_EQ(prefs->GetColoringEntriesOnlineCount(), 2);

    prefs->SetHelperAsActive();
    // The setter doesn't save, but Restart destroys the storage, which does.
    EXPECT_TRUE(Restart()->IsHelperActive());
}

TEST_F(PrefsStorageTest, TutorialPassedIsReadFromTheStore) {
    PrefsStorage* prefs = Launch();
    prefs->SetTutorial(true);
    EXPECT_TRUE(prefs->IsTutorialActive());
    EXPECT_EQ(StoredInt("tutorial"), 1);
    // The tutorial is running: 1 is stored, and passing requires the stored -1.
    EXPECT_FALSE(prefs->IsTutorialPassed());

    prefs->SetTutorialPassed();
    EXPECT_FALSE(prefs->IsTutorialActive());
    // Passing also moves the stage on, here from 1 to 2.
    EXPECT_EQ(prefs->GetTutorialStageID(), 2);
    EXPECT_EQ(StoredInt("tutorial"), -1);
    EXPECT_EQ(StoredInt("tutorial_stage"), 2);
    EXPECT_TRUE(prefs->IsTutorialPassed());

    // The in-memory flag plays no part.
    prefs->SetTutorial(true);
    // Changes the stored value beneath the component, so memory says active while the store says
    // passed.
    Preferences::SetInt("tutorial", -1);
    EXPECT_TRUE(prefs->IsTutorialActive());
    EXPECT_TRUE(prefs->IsTutorialPassed());
    // The stored -1 is not enough: the stage must be there as well, and 0 doesn't count.
    Preferences::SetInt("tutorial_stage", 0);
    EXPECT_FALSE(prefs->IsTutorialPassed());
    Preferences::DeleteKey("tutorial_stage");
    EXPECT_FALSE(prefs->IsTutorialPassed());
}

TEST_F(PrefsStorageTest, DisablingTheTutorialPassesItAndAdvancesTheStage) {
    PrefsStorage* prefs = Launch();
    prefs->SetTutorial(true);
    // Switching off a running tutorial has the same effect as SetTutorialPassed: -1 is stored and
    // the stage goes from 1 to 2.
    prefs->SetTutorial(false);
    EXPECT_FALSE(prefs->IsTutorialActive());
    EXPECT_EQ(StoredInt("tutorial"), -1);
    EXPECT_EQ(StoredInt("tutorial_stage"), 2);
    EXPECT_TRUE(prefs->IsTutorialPassed());

    prefs = Restart();
    EXPECT_FALSE(prefs->IsTutorialActive());
    // The stored -1 loads as inactive, and loading doesn't advance the stage again.
    EXPECT_EQ(prefs->GetTutorialStageID(), 2);
}

TEST_F(PrefsStorageTest, ColoringPageIsRememberedOnlyAtTheStepToStageFour) {
    PrefsStorage* prefs = Launch();
    // Goes from stage 1 to 2, where the page is not kept.
    prefs->IncrementTutorialStage("ignored at 2");
    prefs->IncrementTutorialStage("");
    EXPECT_EQ(prefs->GetTutorialStageID(), 3);
    // This is the step from 3 to 4, but an empty page leaves the key unwritten.
    prefs->IncrementTutorialStage("");
    EXPECT_EQ(prefs->GetTutorialStageID(), 4);
    EXPECT_EQ(StoredInt("tutorial_stage"), 4);
    EXPECT_FALSE(StoredKey("tutorialColoringPageID"));
    EXPECT_EQ(prefs->GetTutorialColoringPageID(), "");

    // Puts the stored stage back to 3 so that the same step can be taken again with a page. The
    // old storage still has 4 in memory but doesn't write it back when destroyed.
    Preferences::SetInt("tutorial_stage", 3);
    prefs = Restart();
    prefs->IncrementTutorialStage("cat_1");
    EXPECT_EQ(prefs->GetTutorialColoringPageID(), "cat_1");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("tutorialColoringPageID"), "cat_1");

    log.Clear();
    prefs = Restart();
    // At stage 4 the page is restored from the store.
    EXPECT_EQ(prefs->GetTutorialColoringPageID(), "cat_1");
    EXPECT_TRUE(log.Contains(LogType::LOG, "get tutorial coloring page IDcat_1 from player prefs"));

    // Past stage 4 the page is neither replaced nor restored.
    prefs->IncrementTutorialStage("dog_2");
    EXPECT_EQ(prefs->GetTutorialColoringPageID(), "cat_1");
    log.Clear();
    prefs = Restart();
    EXPECT_EQ(prefs->GetTutorialStageID(), 5);
    EXPECT_EQ(prefs->GetTutorialColoringPageID(), "");
    EXPECT_EQ(log.Count(LogType::LOG, "get tutorial coloring page IDcat_1 from player prefs"), 0u);
}

TEST_F(PrefsStorageTest, CountersAreWrittenAndSaved) {
    PrefsStorage* prefs = Launch();
    prefs->IncrementSessionsCount();
    prefs->IncrementSessionsCount();
    prefs->IncrementCatalogEntriesCount();
    EXPECT_EQ(prefs->GetSessionsCount(), 2);
    EXPECT_EQ(prefs->GetCatalogEntriesCount(), 1);
    // Read from the file while the storage is still alive, so the counts were saved without a
    // restart.
    EXPECT_EQ(StoredInt("sessions_count"), 2);
    EXPECT_EQ(StoredInt("catalog_entries_count"), 1);
}

TEST_F(PrefsStorageTest, OnlineColoringEntriesAreCountedApart) {
    PrefsStorage* prefs = Launch();
    prefs->IncrementColoringEntriesCount();  // no internet checker: offline
    SetOnline(false);
    prefs->IncrementColoringEntriesCount();
    EXPECT_EQ(prefs->GetColoringEntriesCount(), 2);
    EXPECT_EQ(prefs->GetColoringEntriesOnlineCount(), 0);
    // Asks the values in memory on purpose: StoredKey would reload and lose the count of 2, which
    // is not saved yet.
    EXPECT_FALSE(Preferences::HasKey("coloring_entries_online_count"));

    SetOnline(true);
    prefs->IncrementColoringEntriesCount();
    EXPECT_EQ(prefs->GetColoringEntriesCount(), 3);
    // Of the three entries only the last was made online, so the counts are 3 and 1.
    EXPECT_EQ(prefs->GetColoringEntriesOnlineCount(), 1);

    // Not saved by itself, but durable once the storage goes away.
    prefs = Restart();
    EXPECT_EQ(prefs->GetColoringEntriesCount(), 3);
    EXPECT_EQ(prefs->GetColoringEntriesOnlineCount(), 1);
}

TEST_F(PrefsStorageTest, UnsavedWritesReachTheFileWithTheNextSave) {
    PrefsStorage* prefs = Launch();
    prefs->SetHelperAsActive();
    prefs->IncrementColoringEntriesCount();
    // The Reload in this check drops both pending changes, so the storage launched next starts
    // again without them.
    EXPECT_FALSE(StoredKey("helper_active"));
    EXPECT_FALSE(StoredKey("coloring_entries_count"));

    prefs = Restart();
    prefs->SetHelperAsActive();
    prefs->IncrementColoringEntriesCount();
    // This counter saves at once, and the save takes the two pending changes above with it.
    prefs->IncrementCatalogEntriesCount();
    EXPECT_EQ(StoredInt("helper_active"), 1);
    // The count is 1 and not 2, because the first increment was lost in the Reload above.
    EXPECT_EQ(StoredInt("coloring_entries_count"), 1);
}

TEST_F(PrefsStorageTest, ChildDataFlagIsSavedAtOnce) {
    PrefsStorage* prefs = Launch();
    prefs->SetUserSentChildData();
    EXPECT_TRUE(prefs->IsUserSentChildData());
    EXPECT_EQ(StoredInt("user_sent_child_data"), 1);
}

TEST_F(PrefsStorageTest, ClearingTrackerDataKeepsMemoryUntilTheNextStart) {
    PrefsStorage* prefs = Launch();
    prefs->IncrementSessionsCount();
    prefs->IncrementCatalogEntriesCount();
    SetOnline(true);
    prefs->IncrementColoringEntriesCount();
    // Saves at once, so the counters written before it are in the file and there is something to
    // clear.
    prefs->SetUserSentChildData();
    prefs->SetHelperAsActive();

    prefs->ClearGameTrackerData();
    for (const char* key : {"sessions_count", "catalog_entries_count", "coloring_entries_count",
                            "coloring_entries_online_count", "user_sent_child_data"}) {
        // All five keys are gone from the file without a restart, so clearing saves by itself.
        EXPECT_FALSE(StoredKey(key)) << key;
    }
    EXPECT_EQ(prefs->GetSessionsCount(), 1);
    EXPECT_TRUE(prefs->IsUserSentChildData());
    // The helper and sound settings don't belong to the tracker data and stay.
    EXPECT_EQ(StoredInt("helper_active"), 1);
    EXPECT_EQ(StoredInt("IsSoundOn"), 1);

    // Destroying the storage saves, but the in-memory counters are not written back.
    prefs = Restart();
    // The old storage still had 1 in memory, so 0 shows that the value came from the cleared
    // store.
    EXPECT_EQ(prefs->GetSessionsCount(), 0);
    EXPECT_EQ(prefs->GetCatalogEntriesCount(), 0);
    EXPECT_EQ(prefs->GetColoringEntriesCount(), 0);
    EXPECT_EQ(prefs->GetColoringEntriesOnlineCount(), 0);
    EXPECT_FALSE(prefs->IsUserSentChildData());
    EXPECT_TRUE(prefs->IsHelperActive());
}

TEST_F(PrefsStorageTest, ClearDeletesEveryKey) {
    PrefsStorage* prefs = Launch();
    // A key the storage doesn't manage, to show that Clear empties all preferences and not just
    // its own.
    Preferences::SetString("Pencil", "brush_3");
    prefs->Clear();
    EXPECT_FALSE(Preferences::HasKey("IsSoundOn"));
    EXPECT_FALSE(Preferences::HasKey("Pencil"));
    // Save writes what Preferences holds; the component doesn't put its own values back first.
    prefs->Save();
    EXPECT_FALSE(StoredKey("tutorial"));
}

TEST_F(PrefsStorageTest, LaterInstanceStaysInert) {
    PrefsStorage* first = Launch();
    first->IncrementSessionsCount();
    // Stored so that an instance that did load would report an active tutorial.
    Preferences::SetInt("tutorial", 1);
    PrefsStorage* second = Launch();
    EXPECT_EQ(PrefsStorage::Instance, first);
    EXPECT_NE(second->gameObject()->scene(), &app.scenes().persistentScene());
    // It loaded nothing.
    EXPECT_FALSE(second->IsTutorialActive());
    // The language is "en" here, so an empty code shows that this instance doesn't follow the
    // localization either.
    EXPECT_EQ(second->GetVoiceLanguageCode(), "");

    second->gameObject()->DestroyNow();
    // Destroying the second must not clear the pointer that belongs to the first.
    EXPECT_EQ(PrefsStorage::Instance, first);
    first->gameObject()->DestroyNow();
    EXPECT_EQ(PrefsStorage::Instance, nullptr);
}

TEST_F(PrefsStorageTest, VoiceLanguageWaitsForTheLocalization) {
    // An empty language stands for a localization that is not ready.
    engine::Localization::SetLanguage("");
    PrefsStorage* prefs = Launch();
    app.Step(0.02);
    app.Step(0.02);
    EXPECT_EQ(prefs->GetVoiceLanguageCode(), "");

    engine::Localization::SetLanguage("ru");
    // The language is looked at during a step, so setting it has no effect until the next one.
    EXPECT_EQ(prefs->GetVoiceLanguageCode(), "");
    app.Step(0.02);
    EXPECT_EQ(prefs->GetVoiceLanguageCode(), "ru");
    EXPECT_EQ(log.Count(LogType::LOG, "SetVoiceLanguageCode=ru"), 1u);

    // The routine has ended: later changes are not followed.
    engine::Localization::SetLanguage("de");
    app.Step(0.02);
    EXPECT_EQ(prefs->GetVoiceLanguageCode(), "ru");
}

TEST_F(PrefsStorageTest, ReadyLocalizationWithoutLanguageGivesEnglish) {
    engine::Localization::SetLanguage("");
    PrefsStorage* prefs = Launch();
    bool ready = false;
    // Replaces the readiness check, so the localization can be ready while its language is still
    // empty. The flag is captured by reference and changed between steps.
    prefs->localizationReady = [&ready] { return ready; };
    app.Step(0.02);
    EXPECT_EQ(prefs->GetVoiceLanguageCode(), "");
    ready = true;
    app.Step(0.02);
    // With no language to take over, the code falls back to "en".
    EXPECT_EQ(prefs->GetVoiceLanguageCode(), "en");
    EXPECT_TRUE(log.Contains(LogType::LOG, "SetVoiceLanguageCode=en"));
}

TEST_F(PrefsStorageTest, ReadyLocalizationSetsTheVoiceLanguageAtOnce) {
    engine::Localization::SetLanguage("fr");
    // No step has run, so a language that is already there is taken over during creation.
    EXPECT_EQ(Launch()->GetVoiceLanguageCode(), "fr");
}

}  // namespace

}  // namespace game
