/*
 * Checks that the actions in Event run once, in order, on the first frame and not when the
 * component is added.
 */
#include "game/screen/ScreenOptimization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

TEST(ScreenOptimizationTest, RunsItsActionsInOrderOnTheFirstFrameOnly) {
    engine::Application app;
    std::vector<std::string> calls;
    auto* optimization =
        engine::GameObject::Create("ScreenOptimization")->AddComponent<ScreenOptimization>();
    optimization->Event.push_back([&] { calls.push_back("stretch"); });
    // An empty entry must be skipped without stopping the actions after it.
    optimization->Event.push_back(nullptr);
    optimization->Event.push_back([&] {
        calls.push_back("move");
        // An action may extend the list while it runs. The added one is called neither in this
        // frame nor in the next.
        optimization->Event.push_back([&] { calls.push_back("added"); });
    });
    EXPECT_TRUE(calls.empty());
    app.Step(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"stretch", "move"}));
    app.Step(0.02);
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace

}  // namespace game
