/*
 * Checks what decides whether the helper appears: a broadcast HELPER command, a stored preference
 * and the opening of the gift. StartRun writes the preferences before the storage and the context
 * wake, then registers a scene with a canvas. The tests then drive both services by broadcasts and
 * scene loads, and read the outcome through the fixture's manager. Preferences and the message bus
 * are shared state, so the order of writing, waking and broadcasting matters.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/helper/HelperContext.h"
#include "game/storage/PrefsStorage.h"
#include "protocol/CommandEnums.h"
#include "tests/game/helper/HelperFixture.h"

namespace game {

namespace {

class HelperContextTest : public HelperFixture {
protected:
    // The preferences as a run finds them, and the switch's listener.
    void StartRun(bool helperChosen, bool tutorialOnGift) {
        // A false argument leaves the key untouched, so such a run depends on the key not being
        // set already.
        if (helperChosen) {
            engine::Preferences::SetInt(PrefsStorage::HELPER_ACTIVE_KEY, 1);
        }
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, tutorialOnGift ? 1 : -1);
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY, tutorialOnGift ? 1 : 5);
        auto* object = engine::GameObject::Create("Services");
        // The object stays inactive until both components are on it, so the preferences above are
        // stored before either one wakes.
        object->SetActive(false);
        object->AddComponent<PrefsStorage>();
        object->AddComponent<HelperContext>();
        object->SetActive(true);
        // A scene with a canvas, like every scene of the game.
        app->scenes().Register(1, "HelperScene", [](engine::Scene&) {
            UiLayout::ScreenCanvas({2048, 1536})->SetActive(true);
        });
        Frames(1);
    }
    static void Switch(bool allowed) {
        Messenger<bool>::Broadcast(protocol::DEV_COMMAND::HELPER, allowed);
    }
    void LoadScene() {
        app->scenes().LoadScene(1);
        Frames(1);
    }
};

TEST_F(HelperContextTest, TheServerSwitchAndTheChildsGiftDecide) {
    StartRun(false, false);
    Switch(true);
    EXPECT_FALSE(manager->IsHelperActive()) << "no gift opened yet";
    // The command is sent again after the preference is set, so this step checks both conditions
    // holding together.
    PrefsStorage::Instance->SetHelperAsActive();
    Switch(true);
    EXPECT_TRUE(manager->IsHelperActive());
    Switch(false);
    EXPECT_FALSE(manager->IsHelperActive());
    EXPECT_TRUE(PrefsStorage::Instance->IsHelperActive()) << "the switch keeps the preference";
}

TEST_F(HelperContextTest, EachSceneGetsAHelperUntilTheSwitchTurnsItOff) {
    StartRun(true, false);
    Switch(true);
    LoadScene();
    ASSERT_NE(manager->helper(), nullptr);
    EXPECT_EQ(manager->helperGO()->transform().parent()->gameObject()->name(), "Canvas");
    Init(HELPER_STRATEGY::LOBBY, kCalm);
    Frames(3);

    // Turned off while shown: the helper on screen stays, the next scene has none.
    Switch(false);
    EXPECT_NE(manager->helper(), nullptr);
    // The event is broadcast by hand, so the removal is seen on its own, before LoadScene brings
    // the next scene.
    Messenger<>::Broadcast(SceneLoaderEvents::START_LOAD_SCENE);
    Frames(1);
    EXPECT_EQ(manager->helper(), nullptr) << "a scene change takes the helper away";
    LoadScene();
    EXPECT_EQ(manager->helper(), nullptr);
    EXPECT_TRUE(PrefsStorage::Instance->IsHelperActive());
}

TEST_F(HelperContextTest, TapsDoNothingDuringTheTutorial) {
    StartRun(true, true);
    Switch(true);
    EXPECT_FALSE(manager->IsHelperActive()) << "the gift brings the helper";
    // LobbyHelper asks the manager for a helper directly, so there is one to tap although
    // IsHelperActive is false.
    HelperControllerScript* helper = LobbyHelper();
    const engine::Vector2 calm = helper->Position();
    TapHelper();
    Frames(4);
    EXPECT_EQ(helper->Position().x, calm.x);
    EXPECT_EQ(State(), "Waiting");
}

TEST_F(HelperContextTest, TheGiftTurnsTheHelperOnForThisAndEveryLaterRun) {
    StartRun(false, true);
    LoadScene();
    EXPECT_EQ(manager->helper(), nullptr);
    // No HELPER command is sent in this run: the helper, the active flag and the stored key must
    // all follow from this one call.
    HelperContext::ActivateHelper({700, 500});
    ASSERT_NE(manager->helper(), nullptr);
    EXPECT_TRUE(manager->IsHelperActive());
    EXPECT_EQ(engine::Preferences::GetInt(PrefsStorage::HELPER_ACTIVE_KEY), 1);
    Frames(4);
    EXPECT_EQ(manager->helper()->Position().x, 700);
    EXPECT_EQ(State(), "Standing") << "it waits at the gift for the lobby's strategy";
}

}  // namespace

}  // namespace game
