/*
 * Clicks a button that opens a scene by name, first with a name that is not registered and then
 * with one that is.
 */
#include "game/coloring/OpenSceneOnClickController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/ui/Button.h"
#include "game/content/ColoringPageConfig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

TEST(OpenSceneOnClickControllerTest, ForgetsThePageAndLoadsTheNamedSceneOrLogsAnUnknownOne) {
    LogCapture log;
    engine::Application app;
    UiTargets ui;
    bool built = false;
    // The scene's builder only raises a flag, which shows that the scene was really built.
    app.scenes().Register(2, "CatalogScene", [&](engine::Scene&) { built = true; });
    auto* object = ui.Box<engine::Button>("Back", {0, 0, 100, 100});
    auto* controller = object->AddComponent<OpenSceneOnClickController>();
    controller->SceneName = "NoSuchScene";
    // One step lets the controller start before the button is clicked.
    app.Step(1.0 / 60);
    engine::PaintCanvasView::SelectPage(
        std::make_shared<ColoringPageConfig>("1_animals", "animals"));

    object->GetComponent<engine::Button>()->Click();
    // The selected page is dropped even though the scene could not be opened.
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);

    controller->SceneName = "CatalogScene";
    object->GetComponent<engine::Button>()->Click();
    // The scene is built by the next step, so the flag is read after it.
    app.Step(1.0 / 60);
    EXPECT_TRUE(built);
}

}  // namespace

}  // namespace game
