/*
 * Tests how a press and a release become a swipe. The listener takes the longer axis of the
 * movement, compares it with that direction's threshold and listen flag, and stores the result in
 * swipeDirection, where ERROR means no swipe. A recognized swipe is logged, broadcast if asked
 * for, and then handed to the actions set for its direction.
 */
#include "game/ui/SwipeListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Messenger.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

using Direction = SwipeListener::SWIPE_DIRECTION;
using engine::LogType;
using engine::Vector2;
using Calls = std::vector<std::string>;

class SwipeListenerTest : public ::testing::Test {
protected:
    SwipeListenerTest() {
        // Messenger listeners are global, and those added here capture locals of a test by
        // reference. They are cleared on both sides so that none is called after its test.
        MessengerInternal::Reset();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // All directions are switched on, and a test turns off those it wants unheard.
        swipe->listenUp = swipe->listenDown = swipe->listenLeft = swipe->listenRight = true;
    }
    ~SwipeListenerTest() override { MessengerInternal::Reset(); }

    // A press at the middle of the panel and a release moved by the offset.
    Direction Swipe(Vector2 offset) {
        Vector2 from{1000, 700};
        input.Down(from);
        input.Up(from + offset);
        // The release has already been handled here, so the field holds the result of this swipe
        // and not of the one before.
        return swipe->swipeDirection;
    }

    engine::Application app;
    InputPump input{app};
    UiTargets ui;
    SwipeListener* swipe =
        ui.Box<SwipeListener>("Panel", {0, 0, 2048, 1536})->GetComponent<SwipeListener>();
    LogCapture log;
};

TEST_F(SwipeListenerTest, DirectionIsTheLongerMovementPastItsThreshold) {
    struct Case {
        Vector2 offset;
        Direction expected;
    };
    // The movement must exceed 30: 30 gives ERROR and 31 a swipe. When both axes are equally long
    // the vertical one wins, so (40, 40) is UP and (40, -40) is DOWN.
    const Case cases[] = {
        {{30, 0}, Direction::ERROR},  {{31, 0}, Direction::RIGHT},   {{-30, 5}, Direction::ERROR},
        {{-31, 5}, Direction::LEFT},  {{0, 30}, Direction::ERROR},   {{-5, 31}, Direction::UP},
        {{0, -30}, Direction::ERROR}, {{0, -31}, Direction::DOWN},   {{40, 40}, Direction::UP},
        {{40, -40}, Direction::DOWN}, {{-40, -40}, Direction::DOWN}, {{0, 0}, Direction::ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        EXPECT_EQ(Swipe(c.offset), c.expected);
    }
}

// Raising the right threshold to 100 stops a movement of 99 to the right, while the same distance
// to the left still passes its own.
TEST_F(SwipeListenerTest, ThresholdsAreEachDirectionsOwn) {
    swipe->thresholdRight = 100;
    EXPECT_EQ(Swipe({99, 0}), Direction::ERROR);
    EXPECT_EQ(Swipe({-99, 0}), Direction::LEFT);
}

// The direction is chosen before the listen flag is looked at, so a muted direction ends in ERROR.
TEST_F(SwipeListenerTest, AnUnheardDirectionIsNoSwipe) {
    swipe->listenRight = false;
    swipe->listenUp = false;
    EXPECT_EQ(Swipe({200, 10}), Direction::ERROR) << "the vertical part does not take over";
    EXPECT_EQ(Swipe({0, 200}), Direction::ERROR);
    EXPECT_EQ(Swipe({-200, 0}), Direction::LEFT);
}

// The movement is logged on each release, at error level, even when it is too short. The warning
// with the direction comes only for a real swipe.
TEST_F(SwipeListenerTest, LogsTheMovementAndTheDirection) {
    Swipe({31, -2.5f});
    EXPECT_TRUE(log.Contains(LogType::ERROR, "X: 31, Y: -2.5"));
    EXPECT_TRUE(log.Contains(LogType::WARNING, "Right swipe"));
    const std::pair<Vector2, const char*> others[] = {
        {{-50, 0}, "Left swipe"}, {{0, 50}, "Up swipe"}, {{0, -50}, "Down swipe"}};
    for (const auto& [offset, text] : others) {
        Swipe(offset);
        EXPECT_TRUE(log.Contains(LogType::WARNING, text)) << text;
    }
    log.Clear();
    Swipe({5, 0});
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
    EXPECT_TRUE(log.Contains(LogType::ERROR, "X: 5, Y: 0"));
}

TEST_F(SwipeListenerTest, BroadcastsTheDirectionEventThenRunsTheActionsInOrder) {
    Calls calls;
    swipe->broadcastEvents = true;
    Messenger<>::AddListener("Panel_UP", [&] { calls.push_back("bus"); });
    swipe->SetOnSwipeAction(Direction::UP, [&] { calls.push_back("first"); });
    // A null action is ignored and does not clear those already set.
    swipe->SetOnSwipeAction(Direction::UP, nullptr);
    swipe->SetOnSwipeAction(Direction::UP, [&] {
        calls.push_back("second");
        // Adding during the run must not disturb the list being walked, so "later" first runs on
        // the second swipe.
        swipe->SetOnSwipeAction(Direction::UP, [&] { calls.push_back("later"); });
    });
    swipe->SetOnSwipeAction(Direction::DOWN, [&] { calls.push_back("down"); });

    Swipe({0, 100});
    EXPECT_EQ(calls, (Calls{"bus", "first", "second"}));
    Swipe({0, 100});
    EXPECT_EQ(calls, (Calls{"bus", "first", "second", "bus", "first", "second", "later"}));

    // With broadcasting off the bus listener stays silent, so the first call now comes from an
    // action.
    swipe->broadcastEvents = false;
    calls.clear();
    Swipe({0, 100});
    EXPECT_EQ(calls.front(), "first");
}

// An event name is the object's name plus the suffix of the direction, and the suffix can be
// changed. ERROR has no event and gives an empty name.
TEST_F(SwipeListenerTest, DirectionEventNames) {
    EXPECT_EQ(swipe->GetDirectionEventName(Direction::UP), "Panel_UP");
    EXPECT_EQ(swipe->GetDirectionEventName(Direction::DOWN), "Panel_DOWN");
    EXPECT_EQ(swipe->GetDirectionEventName(Direction::LEFT), "Panel_LEFT");
    swipe->rightEventSuffix = "-r";
    EXPECT_EQ(swipe->GetDirectionEventName(Direction::RIGHT), "Panel-r");
    EXPECT_EQ(swipe->GetDirectionEventName(Direction::ERROR), "");
}

}  // namespace

}  // namespace game
