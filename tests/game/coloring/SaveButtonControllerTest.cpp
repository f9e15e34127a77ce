#include "game/coloring/SaveButtonController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/CanvasEvents.h"
#include "game/storage/PrefsStorage.h"
#include "tests/game/storage/PrefsTestFolder.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

constexpr engine::Vector2 kOnButton{150, 150};

class SaveButtonControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        app = std::make_unique<engine::Application>();
        input = std::make_unique<InputPump>(*app);
        ui = std::make_unique<UiTargets>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        Messenger<>::AddListener(CANVAS_EVENTS::SAVE_CHANGES, [this] { ++saves; });
    }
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
    input->Tap(kOnButton);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(controller->button->enabled());
}

TEST_F(SaveButtonControllerTest, InTheTutorialTheButtonStaysOnForTheNextSave) {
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
    controller->SetEnabled(false);
    input->Tap(kOnButton);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(controller->button->enabled());
}

}  // namespace

}  // namespace game
