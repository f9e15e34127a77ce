/*
 * Checks the AnimUtil routines that play an armature animation and run an end action when it is
 * over. Each routine is started on a separate host component and advanced by Frames, while ends
 * counts the calls of the end action. The cases differ in how playing ends: by itself, by a stop,
 * by another animation, or by an armature that is missing or destroyed.
 */
#include "game/core/AnimUtil.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

// An empty component to start routines on. It lives on its own object, so destroying the hand does
// not take the owner of the routine with it.
class Host : public engine::Component {};

// A hand whose gesture lasts four frames of 0.25 s.
constexpr const char* kHand = R"({
    "name": "hand",
    "bones": [{"name": "finger"}],
    "animations": [{"name": "animtion0", "duration": 1,
                    "bones": [{"bone": "finger", "keys": [{"time": 0}, {"time": 1, "y": -10}]}]}]
})";

class AnimUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        handObject = engine::GameObject::Create<engine::RectTransform>("Hand");
        hand = handObject->AddComponent<engine::Armature>();
        ASSERT_TRUE(hand->ParseData(kHand, "hand.json", nullptr));
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
    }

    engine::RoutineHandle Start(engine::Routine routine) {
        return host->StartRoutine(std::move(routine));
    }
    std::function<void()> CountEnds() {
        return [this] { ++ends; };
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // A quarter second is exact in binary, so four steps add up to exactly the 1 s
            // duration with no rounding.
            app.Step(0.25);
        }
    }

    // Declared before app, so it is destroyed after it and outlives the application's teardown.
    LogCapture log;
    engine::Application app;
    engine::GameObject* handObject = nullptr;
    engine::Armature* hand = nullptr;
    Host* host = nullptr;
    int ends = 0;
};

TEST_F(AnimUtilTest, PlayOnceRunsTheEndActionInTheFrameTheAnimationEnds) {
    engine::RoutineHandle routine =
        Start(AnimUtil::PlayArmatureOnce(hand, "animtion0", CountEnds()));
    // No frame has passed yet: the routine runs up to its first wait inside the start call, so the
    // animation is already playing.
    ASSERT_TRUE(hand->animationState());
    EXPECT_TRUE(hand->animationState()->isPlaying());
    Frames(3);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(app.routines().IsRunning(routine));
    // Three frames reach 0.75 s; the fourth reaches 1 s. The end action and the end of the routine
    // both fall in that frame, and the bone keeps its last key, y = -10.
    Frames(1);
    EXPECT_FALSE(hand->animationState()->isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(app.routines().IsRunning(routine));
    EXPECT_NEAR(hand->boneObject("finger")->transform().localPosition().y, -10, 1e-4f);
}

TEST_F(AnimUtilTest, EndActionRunsOnTheFrameAfterTheStateIsStopped) {
    engine::RoutineHandle routine =
        Start(AnimUtil::PlayArmatureLoop(hand, "animtion0", CountEnds()));
    // Forty frames are 10 s, ten rounds of the gesture, so a loop does not end by itself.
    Frames(40);
    EXPECT_EQ(ends, 0);
    hand->animationState()->Stop();
    EXPECT_EQ(ends, 0);
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(app.routines().IsRunning(routine));
}

TEST_F(AnimUtilTest, ReplacingTheAnimationEndsTheWait) {
    engine::RoutineHandle routine =
        Start(AnimUtil::PlayArmature(hand, "animtion0", 3, CountEnds()));
    Frames(2);
    // Three plays would take twelve frames, but the wait ends right after the second. The new
    // animation has the same name, so the name alone does not keep the wait going.
    hand->Play("animtion0", 0);
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(app.routines().IsRunning(routine));
}

TEST_F(AnimUtilTest, UnknownAnimationIsLoggedAndNeverEnds) {
    engine::RoutineHandle routine =
        Start(AnimUtil::PlayArmatureOnce(hand, "animtion1", CountEnds()));
    EXPECT_FALSE(app.routines().IsRunning(routine));
    Frames(8);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "hand has no animation animtion1"));
    EXPECT_EQ(hand->animationState(), nullptr);
}

TEST_F(AnimUtilTest, MissingArmatureEndsAtOnceWithoutTheEndAction) {
    engine::RoutineHandle routine =
        Start(AnimUtil::PlayArmatureOnce(nullptr, "animtion0", CountEnds()));
    EXPECT_FALSE(app.routines().IsRunning(routine));
    Frames(2);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
}

TEST_F(AnimUtilTest, ArmatureDestroyedMidPlayEndsTheRoutineWithoutTheEndAction) {
    engine::RoutineHandle routine =
        Start(AnimUtil::PlayArmatureOnce(hand, "animtion0", CountEnds()));
    Frames(1);
    engine::Object::Destroy(handObject);
    // Goes past the fourth frame, where the gesture would have ended, to show that the end action
    // does not come late either.
    Frames(6);
    EXPECT_FALSE(app.routines().IsRunning(routine));
    EXPECT_EQ(ends, 0);
}

TEST_F(AnimUtilTest, ArmatureDestroyedBeforeTheRoutineStartsIsMissing) {
    // The routine is created with a live armature but started after its destruction. It must
    // notice this on its first step and end like the null case.
    engine::Routine routine = AnimUtil::PlayArmatureOnce(hand, "animtion0", CountEnds());
    engine::Object::Destroy(handObject);
    Frames(1);
    engine::RoutineHandle started = Start(std::move(routine));
    EXPECT_FALSE(app.routines().IsRunning(started));
    Frames(2);
    EXPECT_EQ(ends, 0);
}

}  // namespace

}  // namespace game
