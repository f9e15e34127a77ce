/*
 * Checks that the component leaves mouse simulation alone when it is added and switches it off in
 * the first frame.
 */
#include "game/screen/DisableSimulateMouseAsTouch.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {

namespace {

TEST(DisableSimulateMouseAsTouchTest, SwitchesTheSimulationOffOnTheFirstFrame) {
    engine::Application app;
    engine::Input::SetSimulateMouseWithTouches(true);
    engine::GameObject::Create("Touches")->AddComponent<DisableSimulateMouseAsTouch>();
    EXPECT_TRUE(engine::Input::simulateMouseWithTouches());
    app.Step(0.02);
    EXPECT_FALSE(engine::Input::simulateMouseWithTouches());
    // The setting is static and outlives the application, so it is switched on again for later
    // tests.
    engine::Input::SetSimulateMouseWithTouches(true);
}

}  // namespace

}  // namespace game
