/*
 * Tests a button that acts only on every second tap. The first tap arms it, the second runs the
 * click listeners and disarms it, and firstClick tells which is expected next. The event database,
 * the stored tutorial state and a covering CanvasGroup are brought in to check what a clear
 * records and what blocks it.
 */
#include "game/ui/DoubleClickToActionButton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "tests/game/ui/UiSceneTest.h"

namespace game {

namespace {

// The middle of the button's box, which spans 100 to 200 on both axes.
constexpr engine::Vector2 kOnButton{150, 150};

class DoubleClickToActionButtonTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        button = ui->Box<DoubleClickToActionButton>("Clear", {100, 100, 100, 100})
                     ->GetComponent<DoubleClickToActionButton>();
        button->AddClickListener([this] { ++clears; });
    }
    // Reads the database itself, so it counts what was really written. COUNT gives a row even when
    // nothing matches, so there is a value to convert.
    static int64_t ClearedEvents() {
        return std::stoll(
            db::ExecuteQueryWithAnswer("SELECT COUNT(*) FROM amplitude_events WHERE id = 18")
                .value());
    }

    DoubleClickToActionButton* button = nullptr;
    int clears = 0;
};

TEST_F(DoubleClickToActionButtonTest, TheSecondTapActsAndTheThirdArmsAgain) {
    // One frame lets the button settle in its unarmed state. There interactable() is false, yet
    // the tap that arms it must still get through.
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
    // Arming is not a clear and leaves no row.
    EXPECT_EQ(ClearedEvents(), 0);
    input->Tap(kOnButton);
    EXPECT_EQ(ClearedEvents(), 1);
    EXPECT_EQ(clears, 1);
}

// A blocked tap must not arm the button either, or the first tap after the block would clear at
// once.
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

    // Removed immediately, not at the end of a frame, so that the tutorial no longer blocks the
    // next tap and only the group does.
    prefs->DestroyNow();
    auto* group = ui->canvas->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    input->Tap(kOnButton);
    button->Click();
    EXPECT_TRUE(button->firstClick);

    // It takes two taps to get one clear, which shows that none of the blocked ones was counted.
    group->SetInteractable(true);
    input->Tap(kOnButton);
    input->Tap(kOnButton);
    EXPECT_EQ(clears, 1);
}

}  // namespace

}  // namespace game
