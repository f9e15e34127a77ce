/*
 * Checks that a toggle's own graphic is enabled just while the toggle is off, both for the state
 * it starts in and after later switches.
 */
#include "game/coloring/DisableToggleGraphicThenOn.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

TEST(DisableToggleGraphicThenOnTest, TheToggleOwnGraphicShowsOnlyWhileItIsOff) {
    engine::Application app;
    UiTargets ui;
    auto* object = ui.Box<engine::Toggle>("Toggle", {0, 0, 100, 100});
    auto* toggle = object->GetComponent<engine::Toggle>();
    toggle->SetIsOn(true);
    object->AddComponent<DisableToggleGraphicThenOn>();
    auto* graphic = object->GetComponent<engine::Graphic>();
    // The starting state is applied by this first frame; the switches below must take effect at
    // once, with no frame in between.
    app.Step(1.0 / 60);
    EXPECT_FALSE(graphic->enabled());

    toggle->SetIsOn(false);
    EXPECT_TRUE(graphic->enabled());
    toggle->SetIsOn(true);
    EXPECT_FALSE(graphic->enabled());
}

}  // namespace

}  // namespace game
