#include "game/ui/DoubleClickToActionButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/core/MessengerInternal.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "tests/game/storage/DbTestFolder.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace {

constexpr engine::Vector2 kOnButton{150, 150};

class DoubleClickToActionButtonTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        engine::Preferences::Reload();
        MessengerInternal::Reset();
        app = std::make_unique<engine::Application>();
        input = std::make_unique<InputPump>(*app);
        ui = std::make_unique<UiTargets>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        button = ui->Box<DoubleClickToActionButton>("Clear", {100, 100, 100, 100})
                     ->GetComponent<DoubleClickToActionButton>();
        button->AddClickListener([this] { ++clears; });
    }
    void TearDown() override {
        input.reset();
        app.reset();
        MessengerInternal::Reset();
        engine::Preferences::Reload();
        DbTestFolder::TearDown();
    }

    static int64_t ClearedEvents() {
        return std::stoll(
            db::ExecuteQueryWithAnswer("SELECT COUNT(*) FROM amplitude_events WHERE id = 18")
                .value());
    }

    LogCapture log;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<InputPump> input;
    std::unique_ptr<UiTargets> ui;
    DoubleClickToActionButton* button = nullptr;
    int clears = 0;
};

TEST_F(DoubleClickToActionButtonTest, TheSecondTapActsAndTheThirdArmsAgain) {
    input->Frame();
    EXPECT_TRUE(button->firstClick);
    EXPECT_FALSE(button->interactable());

    input->Tap(kOnButton);
    EXPECT_FALSE(button->firstClick);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(clears, 0);

    input->Tap(kOnButton);
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(button->firstClick);
    EXPECT_FALSE(button->interactable());

    input->Tap(kOnButton);
    EXPECT_EQ(clears, 1);
    EXPECT_FALSE(button->firstClick);
    button->Click();
    EXPECT_EQ(clears, 2) << "a tap from code counts the same";
}

TEST_F(DoubleClickToActionButtonTest, RecordsTheClearWhenTheCollectorRuns) {
    engine::GameObject::Create("StatInfoController")->AddComponent<StatInfoController>();
    input->Frame();
    input->Tap(kOnButton);
    EXPECT_EQ(ClearedEvents(), 0);
    input->Tap(kOnButton);
    EXPECT_EQ(ClearedEvents(), 1);
    EXPECT_EQ(clears, 1);
}

TEST_F(DoubleClickToActionButtonTest, TheColoringTutorialAndACoveringGroupStopIt) {
    engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
    engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY,
                                PrefsStorage::TUTORIAL_COLORING_STAGE);
    engine::GameObject* prefs = engine::GameObject::Create("PrefsStorage");
    prefs->AddComponent<PrefsStorage>();
    input->Frame();
    input->Tap(kOnButton);
    input->Tap(kOnButton);
    EXPECT_TRUE(button->firstClick);
    EXPECT_EQ(clears, 0);

    prefs->DestroyNow();
    auto* group = ui->canvas->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    input->Tap(kOnButton);
    button->Click();
    EXPECT_TRUE(button->firstClick);

    group->SetInteractable(true);
    input->Tap(kOnButton);
    input->Tap(kOnButton);
    EXPECT_EQ(clears, 1);
}

}  // namespace
