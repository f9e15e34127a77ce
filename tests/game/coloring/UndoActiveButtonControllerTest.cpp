/*
 * Places an undo and a redo button beside a coloring canvas and checks that each responds only
 * while the canvas has a step for it. The controllers look at the canvas in every frame, so a
 * frame is run after each stroke or tap before the button state is read. Taps change the picture
 * and leave one user action and one analytics event each, except in the tutorial, where they do
 * nothing.
 */
#include "game/coloring/UndoActiveButtonController.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/coloring/RedoActiveButtonController.h"
#include "tests/game/coloring/ColoringScreenFixture.h"

namespace game {

namespace {

// The centres of the two boxes made in SetUp, which are 200 apart and do not overlap.
constexpr engine::Vector2 kOnUndo{1550, 1350};
constexpr engine::Vector2 kOnRedo{1750, 1350};

class UndoActiveButtonControllerTest : public ColoringScreenFixture {
protected:
    // No frame runs here: both links are in place before the controllers start, and a test can
    // still add the tutorial or the collector first.
    void SetUp() override {
        ColoringScreenFixture::SetUp();
        auto* undoObject = ui->Box<engine::Button>("Undo", {1500, 1300, 100, 100});
        undoButton = undoObject->GetComponent<engine::Button>();
        undo = undoObject->AddComponent<UndoActiveButtonController>();
        undo->Canvas = view;
        auto* redoObject = ui->Box<engine::Button>("Redo", {1700, 1300, 100, 100});
        redoButton = redoObject->GetComponent<engine::Button>();
        redo = redoObject->AddComponent<RedoActiveButtonController>();
        redo->Canvas = view;
    }

    engine::Button* undoButton = nullptr;
    engine::Button* redoButton = nullptr;
    UndoActiveButtonController* undo = nullptr;
    RedoActiveButtonController* redo = nullptr;
};

TEST_F(UndoActiveButtonControllerTest, EachButtonRespondsOnlyWhileThereIsAStepForIt) {
    input->Frame();
    EXPECT_FALSE(undoButton->interactable());
    EXPECT_FALSE(redoButton->interactable());

    Stroke();
    input->Frame();
    EXPECT_TRUE(undoButton->interactable());
    EXPECT_FALSE(redoButton->interactable());

    // Undoing the single stroke uses up the undo steps and creates the first redo step, so the two
    // buttons swap states.
    input->Tap(kOnUndo);
    input->Frame();
    EXPECT_FALSE(view->CanUndo());
    EXPECT_FALSE(undoButton->interactable());
    EXPECT_TRUE(redoButton->interactable());

    input->Tap(kOnRedo);
    input->Frame();
    EXPECT_TRUE(view->CanUndo());
    EXPECT_TRUE(undoButton->interactable());
    EXPECT_FALSE(redoButton->interactable());
}

TEST_F(UndoActiveButtonControllerTest, RecordsTheUserActionAndTheAnalyticsEvent) {
    StartCollector();
    input->Frame();
    Stroke();
    // This frame switches the undo button on; without it the tap would meet a button that does not
    // respond yet.
    input->Frame();
    input->Tap(kOnUndo);
    input->Frame();
    input->Tap(kOnRedo);
    EXPECT_EQ(UserActions(USER_STAT_ACTION::UNDO_ACTION), 1);
    EXPECT_EQ(AnalyticsEvents(AMPLITUDE_EVENT_TYPE::CANCEL_ACTION), 1);
    EXPECT_EQ(UserActions(USER_STAT_ACTION::REDO_ACTION), 1);
    EXPECT_EQ(AnalyticsEvents(AMPLITUDE_EVENT_TYPE::RETURNED_ACTION), 1);
}

TEST_F(UndoActiveButtonControllerTest, TheColoringTutorialKeepsThePictureAsItIs) {
    StartColoringTutorial();
    StartCollector();
    input->Frame();
    Stroke();
    input->Frame();
    input->Tap(kOnUndo);
    input->Frame();
    EXPECT_TRUE(view->CanUndo());

    // The step is undone directly on the canvas to give the redo button something to do. That it
    // can still be redone after the tap shows that the tap was ignored.
    view->Undo();
    input->Frame();
    input->Tap(kOnRedo);
    EXPECT_TRUE(view->CanRedo());
    // Taps that are ignored must not be counted either.
    EXPECT_EQ(UserActions(USER_STAT_ACTION::UNDO_ACTION), 0);
    EXPECT_EQ(UserActions(USER_STAT_ACTION::REDO_ACTION), 0);
}

TEST_F(UndoActiveButtonControllerTest, AMissingCanvasIsLoggedAndTheButtonStaysOff) {
    auto* object = ui->Box<engine::Button>("Lonely Undo", {900, 900, 100, 100});
    object->AddComponent<UndoActiveButtonController>();
    auto* lonelyRedo = ui->Box<engine::Button>("Lonely Redo", {1100, 900, 100, 100});
    lonelyRedo->AddComponent<RedoActiveButtonController>();
    input->Frame();
    // The message names the object, so each of the two unlinked controllers has to report itself
    // exactly once.
    EXPECT_EQ(log.Count(engine::LogType::ERROR,
                        "you have to provide link to the Canvas for this component (Lonely Undo)"),
              1u);
    EXPECT_EQ(log.Count(engine::LogType::ERROR,
                        "you have to provide link to the Canvas for this component (Lonely Redo)"),
              1u);
    EXPECT_FALSE(object->GetComponent<engine::Button>()->interactable());
    // A tap on the middle of the unlinked undo button only has to pass without a crash, so nothing
    // is checked after it.
    input->Tap({950, 950});
}

}  // namespace

}  // namespace game
