/*
 * Tests fades of a CanvasGroup's alpha, which run as a routine owned by the CGAScript. Time is
 * moved by hand through app.Step, and the routine count of the script tells whether a fade is
 * still running. A fade moves by fixed steps, takes its first one inside the call that starts it,
 * and lands on the exact target once it is close enough.
 */
#include "game/ui/CGAScript.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"

namespace game {

namespace {

using engine::Time;

// Frames of exactly one fixed step each, so that every frame advances a fade by one step.
class CGAScriptTest : public ::testing::Test {
protected:
    CGAScriptTest() {
        // The group is added first, because the script looks for it on its own object when it
        // wakes.
        group = object->AddComponent<engine::CanvasGroup>();
        fader = object->AddComponent<CGAScript>();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            app.Step(Time::fixedDeltaTime);
        }
    }
    bool Fading() { return app.routines().CountFor(fader) > 0; }

    // Must stay the first member: the object below is created by its initializer and needs a
    // living application.
    engine::Application app;
    LogCapture log;
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>("Group");
    engine::CanvasGroup* group = nullptr;
    CGAScript* fader = nullptr;
};

TEST_F(CGAScriptTest, TakesTheCanvasGroupOfItsObject) {
    EXPECT_EQ(fader->canvas.Get(), group);
    EXPECT_EQ(CGAScript::DEFAULT_TIME, 1.0f);
}

// What ends the fade is the distance left, not the step size. Over 5 seconds a step is only 0.004,
// yet an alpha of 0.02 still goes straight to 0.
TEST_F(CGAScriptTest, AFadeWithinTheToleranceEndsAtOnceOnTheExactTarget) {
    group->SetAlpha(0.985f);
    fader->ShowGroup(1);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(Fading());

    group->SetAlpha(0.02f);
    fader->HideGroup(5);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(Fading());
}

TEST_F(CGAScriptTest, AFadeReachesItsTargetByFixedSteps) {
    // Half a second is 25 fixed steps of 0.02 alpha each; the first is taken at the start.
    group->SetAlpha(0.5f);
    fader->HideGroup(0.5f);
    EXPECT_NEAR(group->alpha(), 0.48f, 1e-5f);
    Steps(10);
    EXPECT_NEAR(group->alpha(), 0.28f, 1e-4f);
    // 22 steps after the start alpha is 0.48 - 22 * 0.02 = 0.04, still outside the tolerance, so
    // the fade is alive.
    Steps(12);
    EXPECT_NEAR(group->alpha(), 0.04f, 1e-4f);
    EXPECT_TRUE(Fading());
    Steps(4);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(Fading());
}

TEST_F(CGAScriptTest, TheStepFollowsTheFixedRateNotTheFrameRate) {
    group->SetAlpha(0);
    fader->ShowGroup();
    // The first frame of 1/60 s holds no fixed step; by the end of the third two have passed.
    app.Step(1.0 / 60);
    EXPECT_NEAR(group->alpha(), 0.02f, 1e-5f);
    app.Step(1.0 / 60);
    app.Step(1.0 / 60);
    EXPECT_NEAR(group->alpha(), 0.06f, 1e-5f);
}

// Two fades at once would pull alpha in opposite directions. The count of one shows that the old
// routine is gone: from about 0.22 alpha now only falls, and 60 steps are more than it needs to
// reach 0.
TEST_F(CGAScriptTest, StartingAFadeStopsTheRunningOne) {
    group->SetAlpha(0);
    fader->ShowGroup(1);
    Steps(10);
    const float reached = group->alpha();
    fader->HideGroup(1);
    EXPECT_EQ(app.routines().CountFor(fader), 1u);
    Steps(3);
    EXPECT_LT(group->alpha(), reached);
    Steps(60);
    EXPECT_EQ(group->alpha(), 0.0f);
}

// Both calls end the routine. SetAlpha also writes its own value, and the further steps prove that
// nothing overwrites it.
TEST_F(CGAScriptTest, SetAlphaStopsTheFadeAndStopFadeKeepsTheAlpha) {
    group->SetAlpha(0);
    fader->ShowGroup(1);
    Steps(5);
    fader->SetAlpha(0.3f);
    EXPECT_FALSE(Fading());
    Steps(5);
    EXPECT_EQ(group->alpha(), 0.3f);

    fader->ShowGroup(1);
    Steps(5);
    const float reached = group->alpha();
    fader->StopFade();
    Steps(5);
    EXPECT_EQ(group->alpha(), reached);
}

// Zero and negative times have no usable step, so the target is set at once and no routine
// remains.
TEST_F(CGAScriptTest, ATimeThatIsNotPositiveJumpsToTheTarget) {
    group->SetAlpha(0.5f);
    fader->ShowGroup(0);
    EXPECT_EQ(group->alpha(), 1.0f);
    fader->HideGroup(-1);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(Fading());
}

TEST_F(CGAScriptTest, WithoutACanvasGroupNothingFades) {
    auto* bare =
        engine::GameObject::Create<engine::RectTransform>("Bare")->AddComponent<CGAScript>();
    // The warning comes once, when the script wakes. The later calls do nothing and start no
    // routine.
    EXPECT_EQ(log.Count(engine::LogType::WARNING, "CGAScript on Bare has no CanvasGroup to fade"),
              1u);
    bare->ShowGroup();
    bare->SetAlpha(0.5f);
    EXPECT_EQ(app.routines().CountFor(bare), 0u);
}

}  // namespace

}  // namespace game
