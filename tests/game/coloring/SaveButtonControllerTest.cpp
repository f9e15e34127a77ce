/*
 * Taps a save button and counts the SAVE_CHANGES events it sends, then plays the canvas's part by
 * answering them. A tap leads to one broadcast, after which the button switches itself off unless
 * the tutorial is on. The sign of success, a bounce and a click sound, depends on ICON_CHANGED
 * arriving for a save this button asked for. Tests that need preferences or answers set them up
 * before MakeButton, which runs the frame the controller starts in.
 */
#include "game/coloring/SaveButtonController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/AudioScript.h"
#include "game/content/ColoringPageConfig.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/CanvasEvents.h"
#include "game/storage/PrefsStorage.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/storage/PrefsTestFolder.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

// The centre of the box MakeButton creates, 100 + 100 / 2 on both axes.
constexpr engine::Vector2 kOnButton{150, 150};

class SaveButtonControllerTest : public ::testing::Test {
protected:
    // Taps need an EventSystem in the scene to reach the button. The bus is cleared first so that
    // listeners from an earlier test are not counted here.
    void SetUp() override {
        MessengerInternal::Reset();
        app = std::make_unique<engine::Application>();
        input = std::make_unique<InputPump>(*app);
        ui = std::make_unique<UiTargets>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        Messenger<>::AddListener(CANVAS_EVENTS::SAVE_CHANGES, [this] { ++saves; });
    }
    // The pump holds a reference to the application and so has to go before it.
    void TearDown() override {
        input.reset();
        app.reset();
        MessengerInternal::Reset();
    }

    SaveButtonController* MakeButton() {
        auto* object = ui->Box<engine::Button>("Save", {100, 100, 100, 100});
        auto* controller = object->AddComponent<SaveButtonController>();
        input->Frame();
        return controller;
    }

    PrefsTestFolder folder;
    LogCapture log;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<InputPump> input;
    std::unique_ptr<UiTargets> ui;
    int saves = 0;
};

TEST_F(SaveButtonControllerTest, SavesOnceAndThenStaysOff) {
    SaveButtonController* controller = MakeButton();
    input->Tap(kOnButton);
    // The second tap meets a button that is already off, so the count stays at one.
    input->Tap(kOnButton);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(controller->button->enabled());
}

TEST_F(SaveButtonControllerTest, InTheTutorialTheButtonStaysOnForTheNextSave) {
    // The key is written before the storage and the button exist, so it is in place whenever they
    // read it.
    engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
    engine::GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
    SaveButtonController* controller = MakeButton();
    input->Tap(kOnButton);
    input->Tap(kOnButton);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(controller->button->enabled());
}

TEST_F(SaveButtonControllerTest, ADisabledControllerSavesNothing) {
    SaveButtonController* controller = MakeButton();
    // Only the controller is disabled; the button underneath stays enabled and must not be
    // switched off by the tap.
    controller->SetEnabled(false);
    input->Tap(kOnButton);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(controller->button->enabled());
}

// The canvas's answer to SAVE_CHANGES: the new icon after a save that wrote it, then the end.
void AnswerSaves(bool succeed) {
    // The answer is sent from inside the SAVE_CHANGES broadcast, so it arrives before that
    // broadcast returns. The flag is captured by value because the listener outlives this call,
    // until the bus is reset.
    Messenger<>::AddListener(CANVAS_EVENTS::SAVE_CHANGES, [succeed] {
        if (succeed) {
            Messenger<std::shared_ptr<ColoringPageConfig>>::Broadcast(
                CANVAS_EVENTS::ICON_CHANGED, std::make_shared<ColoringPageConfig>());
        }
        Messenger<>::Broadcast(CANVAS_EVENTS::ICON_SAVED);
    });
}

TEST_F(SaveButtonControllerTest, ASuccessfulSaveBouncesAndClicksAFailedOneDoesNot) {
    AudioTestSupport audio;
    AudioTestSupport::OpenDevice();
    auto click = engine::AudioClip::Load(audio.WriteWav("click", 5));
    ASSERT_TRUE(click);
    auto* player = engine::GameObject::Create("AudioScript")->AddComponent<AudioScript>();
    // The failed save goes first: a click from a successful one could still be playing when
    // silence is checked.
    for (const bool succeed : {false, true}) {
        SCOPED_TRACE(succeed ? "saved" : "not saved");
        AnswerSaves(succeed);
        SaveButtonController* controller = MakeButton();
        controller->signWhenSaved = true;
        controller->savedSound = click;
        input->Tap(kOnButton);
        // The peak is tracked over 30 frames because the bounce ends at the size it began with;
        // 1.1 separates it from the resting scale of 1.
        float largest = 0;
        for (int frame = 0; frame < 30; ++frame) {
            largest = std::max(largest, controller->transform().localScale().x);
            input->Frame();
        }
        EXPECT_EQ(player->effectSource()->isPlaying(), succeed);
        EXPECT_EQ(largest > 1.1f, succeed) << largest;
        EXPECT_EQ(controller->transform().localScale(), (engine::Vector3{1, 1, 1}))
            << "the button comes back to its size";
        controller->gameObject()->DestroyNow();
        // Without the reset the first round's listener would answer the second save as well. It
        // also removes the fixture's counter, which this test does not use.
        MessengerInternal::Reset();
    }
}

TEST_F(SaveButtonControllerTest, AnotherButtonsSaveGivesNoSign) {
    AnswerSaves(true);
    SaveButtonController* controller = MakeButton();
    controller->signWhenSaved = true;
    input->Frame();
    // The event comes from the test and not from a tap, so this controller has no save of its own
    // pending when the new icon is announced.
    Messenger<>::Broadcast(CANVAS_EVENTS::SAVE_CHANGES);
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(controller->transform().localScale(), (engine::Vector3{1, 1, 1}));
        input->Frame();
    }
}

}  // namespace

}  // namespace game
