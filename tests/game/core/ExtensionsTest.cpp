/*
 * Checks a routine that moves a transform over time, component-wise vector addition, and random
 * placement inside a rectangle. The movement test drives frames by hand with Application::Step;
 * the others call plain functions.
 */
#include "game/core/Extensions.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "game/core/PositionUtil.h"

namespace game {

namespace {

class Host : public engine::Component {};

TEST(ExtensionsTest, ChangePositionEndsExactlyOnTargetAndStopsTheFrameAfter) {
    engine::Application app;
    // Sets a frame time of 0.1 s before the routine starts, because its first step runs inside
    // StartRoutine and covers 0.1 / 0.3 of the way to 3, which is 1.
    app.Step(0.1);
    auto* go = engine::GameObject::Create("mover");
    auto* host = go->AddComponent<Host>();
    engine::RoutineHandle h = host->StartRoutine(
        Extensions::ChangePosition(&go->transform(), engine::Vector3{3, 3, 0}, 0.3f));
    // The first step ran with the previous frame's 0.1 s.
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-5);
    app.Step(0.1);
    app.Step(0.1);
    EXPECT_EQ(go->transform().position(), (engine::Vector3{3, 3, 0}));
    EXPECT_TRUE(app.routines().IsRunning(h));
    app.Step(0.1);
    EXPECT_FALSE(app.routines().IsRunning(h));
}

TEST(ExtensionsTest, ModifiedAddsComponentWise) {
    EXPECT_EQ(Extensions::Modified({1, 2, 3}, 1, -2, 0.5f), (engine::Vector3{2, 0, 3.5f}));
    EXPECT_EQ(Extensions::Modified({1, 2, 3}, {1, 1, 1}), (engine::Vector3{2, 3, 4}));
    EXPECT_EQ(Extensions::ModifiedV2({1, 2}, 3, 4), (engine::Vector2{4, 6}));
}

TEST(PositionUtilTest, RandomPositionKeepsHalfTheObjectInside) {
    engine::Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        engine::Vector2 p = PositionUtil::GetRandomPosInCanvasRect({0, 0, 800, 600}, {100, 50});
        // Half of the 100 by 50 size stays free at each edge: x ends at 800 - 50, y at 600 - 25.
        EXPECT_GE(p.x, 50);
        EXPECT_LE(p.x, 750);
        EXPECT_GE(p.y, 25);
        EXPECT_LE(p.y, 575);
    }
}

}  // namespace

}  // namespace game
