/*
 * Clicks a full-screen button before and after a window is open, and checks that each later click
 * turns the window's state over.
 */
#include "game/coloring/FullScreenButtonController.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

TEST(FullScreenButtonControllerTest, EachTapSwitchesFullScreenOverAndBack) {
    // SDL reads these when it starts, so they are set first; the dummy drivers need no display or
    // sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Application app;
    UiTargets ui;
    auto* object = ui.Box<engine::Button>("FullScreen", {0, 0, 100, 100});
    object->AddComponent<FullScreenButtonController>();
    app.Step(1.0 / 60);
    auto* button = object->GetComponent<engine::Button>();
    // With no window open this click has nothing to switch, and it must not carry over to the
    // window opened below.
    button->Click();

    engine::Renderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Open({"test", 64, 48, true}, error)) << error;
    EXPECT_FALSE(renderer.fullScreen());
    button->Click();
    EXPECT_TRUE(renderer.fullScreen());
    button->Click();
    EXPECT_FALSE(renderer.fullScreen());
}

}  // namespace

}  // namespace game
