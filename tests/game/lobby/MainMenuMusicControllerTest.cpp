/*
 * Checks that a tap on the lobby's sound button flips the sound, the marker, the stored setting
 * and the statistics together, and that a tap which must not count changes none of them. Create
 * first stores the setting, then starts the services, then the button, and runs one frame so that
 * the button can take over the setting. Results are read back from the database and from reloaded
 * preferences, not just from the objects in memory. The last test runs the button alone.
 */
#include "game/lobby/MainMenuMusicController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "game/audio/AudioScript.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "support/LogCapture.h"
#include "tests/game/storage/DbTestFolder.h"

namespace game {

namespace {

using engine::Preferences;

// The button hides and shows itself; only the state names matter here.
constexpr const char* kButtonAnimator = R"({
  "parameters": [{"name": "SHOW", "type": "trigger"}],
  "clips": [{"name": "Still", "length": 0.5}],
  "layers": [{"name": "Base Layer", "defaultState": "HIDDEN",
              "states": [{"name": "HIDDEN", "clip": "Still",
                          "transitions": [{"to": "IDLE", "conditions": [{"parameter": "SHOW"}]}]},
                         {"name": "IDLE", "clip": "Still"}]}]
})";

class MainMenuMusicControllerTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        // The folder is set up first. Reloading then drops the values an earlier test left in
        // memory, before the application can read them.
        Preferences::Reload();
        app = std::make_unique<engine::Application>();
    }
    void TearDown() override {
        // The application and its services end while the test folder still exists; only then is
        // the folder taken down.
        app.reset();
        Preferences::Reload();
        DbTestFolder::TearDown();
    }

    // The lobby's button with the run's services, after the first frame.
    void Create(bool soundOn = true) {
        // The setting must be stored before the preferences store is created, since that store
        // passes it on to the button.
        Preferences::SetInt(PrefsStorage::IS_SOUND_ON_KEY, soundOn ? 1 : 0);
        engine::GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
        engine::GameObject::Create("StatInfoController")->AddComponent<StatInfoController>();
        engine::GameObject::Create("AudioScript")->AddComponent<AudioScript>();
        auto* button = engine::GameObject::Create("SoundButton");
        // The button stays inactive until it knows its marker, so that it can show the right state
        // as soon as it wakes up.
        button->SetActive(false);
        marker = engine::GameObject::Create("Mute", button);
        controller = button->AddComponent<MainMenuMusicController>();
        controller->muteGO = marker;
        button->SetActive(true);
        app->Step(1.0 / 60);
    }

    // Latest first by the order they were stored: actions of one millisecond share their time.
    std::vector<int32_t> Actions() const {
        std::vector<int32_t> ids;
        const std::optional<DbTable> table =
            db::GetTable("SELECT actionId FROM " + StatInfoController::Instance->actionsDao->TABLE +
                         " ORDER BY id DESC;");
        // A failed query gives an empty list, so a test that expects actions fails in its
        // comparison and does not crash here.
        for (const DbRow& row : table ? table->rows : std::vector<DbRow>{}) {
            ids.push_back(static_cast<int32_t>(std::get<int64_t>(row.front())));
        }
        return ids;
    }
    std::vector<int32_t> Events() const {
        AmplitudeDAO& dao = *StatInfoController::Instance->amplitudeDao;
        std::vector<int32_t> ids;
        for (const protocol::AmplitudeEventView& event :
             dao.GetAmplitudeEventsWhereSessionID(dao.CurrID())) {
            ids.push_back(event.amplitudeEventId);
            EXPECT_EQ(event.eventParams.size(), 2u) << "session and time only";
        }
        return ids;
    }
    // What the next run will read.
    static int32_t StoredSoundOn() {
        // The reload throws away what is in memory, so the answer shows what was really stored. A
        // result of -1 means the key was never written, which neither 0 nor 1 could tell.
        Preferences::Reload();
        return Preferences::GetInt(PrefsStorage::IS_SOUND_ON_KEY, -1);
    }

    LogCapture log;
    std::unique_ptr<engine::Application> app;
    engine::GameObject* marker = nullptr;
    MainMenuMusicController* controller = nullptr;
};

constexpr int32_t kTurnOn = 9;
constexpr int32_t kTurnOff = 10;
// The same number as kTurnOff, but of another kind: this one is an event id as read by Events, the
// other an action id as read by Actions.
constexpr int32_t kSoundSettings = 10;

TEST_F(MainMenuMusicControllerTest, EachTapFlipsSoundMarkerSettingAndStatistics) {
    Create();
    EXPECT_FALSE(controller->mute);
    EXPECT_FALSE(marker->activeSelf());

    controller->MuteMusic();
    EXPECT_TRUE(controller->mute);
    EXPECT_TRUE(AudioScript::Instance->IsMute());
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_FALSE(PrefsStorage::Instance->isSoundOn());
    EXPECT_EQ(StoredSoundOn(), 0);
    EXPECT_EQ(Actions(), std::vector<int32_t>{kTurnOff});
    EXPECT_EQ(Events(), std::vector<int32_t>{kSoundSettings});

    controller->MuteMusic();
    EXPECT_FALSE(controller->mute);
    EXPECT_FALSE(AudioScript::Instance->IsMute());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(StoredSoundOn(), 1);
    // Latest first.
    EXPECT_EQ(Actions(), (std::vector<int32_t>{kTurnOn, kTurnOff}));
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(MainMenuMusicControllerTest, StartsFromTheStoredSetting) {
    Create(false);
    EXPECT_TRUE(controller->mute);
    EXPECT_TRUE(marker->activeSelf());
    controller->MuteMusic();
    // Starting muted, the first tap turns the sound on. Taking over the stored setting is not a
    // tap, so the statistics hold only that one action.
    EXPECT_FALSE(AudioScript::Instance->IsMute());
    EXPECT_TRUE(PrefsStorage::Instance->isSoundOn());
    EXPECT_EQ(Actions(), std::vector<int32_t>{kTurnOn});
}

TEST_F(MainMenuMusicControllerTest, TapIsIgnoredWhileHiddenOrInTutorial) {
    Create();
    auto* animator = controller->gameObject()->AddComponent<engine::Animator>();
    ASSERT_TRUE(animator->ParseController(kButtonAnimator, "sound_button.json"));
    controller->animator = animator;
    // The two reasons to ignore a tap are tried one at a time. Here the button is hidden and no
    // tutorial is running.
    ASSERT_TRUE(animator->IsInState(0, "HIDDEN"));
    controller->MuteMusic();
    // Play goes straight to IDLE without the SHOW trigger. The button is now visible, so only the
    // tutorial can stop the second tap.
    ASSERT_TRUE(animator->Play("IDLE"));
    PrefsStorage::Instance->SetTutorial(true);
    controller->MuteMusic();

    EXPECT_FALSE(controller->mute);
    EXPECT_FALSE(AudioScript::Instance->IsMute());
    EXPECT_FALSE(marker->activeSelf());
    // Still the 1 that Create stored: an ignored tap writes nothing.
    EXPECT_EQ(StoredSoundOn(), 1);
    EXPECT_TRUE(Actions().empty());
    EXPECT_TRUE(Events().empty());
}

TEST_F(MainMenuMusicControllerTest, WorksWithoutTheRunServices) {
    // The button has no marker, sound, preferences or statistics to work with. The tap must still
    // flip its own flag and log no error.
    auto* button = engine::GameObject::Create("SoundButton");
    auto* alone = button->AddComponent<MainMenuMusicController>();
    app->Step(1.0 / 60);
    alone->MuteMusic();
    EXPECT_TRUE(alone->mute);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
}

}  // namespace

}  // namespace game
