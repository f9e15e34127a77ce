/*
 * Puts a paintable canvas view on the UI test scene and gives derived tests the means to stroke on
 * it, start the services they need and count database rows. SetUp fixes the frame time before it
 * makes the view, so a number of frames stands for a known time in a test. The tutorial and the
 * collector are not started by SetUp; a test that depends on one starts it before the strokes or
 * taps concerned.
 */
#pragma once
// A coloring screen for tests of its controls: the interface on the frame loop at 1/60 s a
// frame, and a canvas view 400 x 400 at the lower-left corner of the screen with a one-region
// page open.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/paint/Brushes.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/render/Texture.h"
#include "game/content/ColoringPageConfig.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "tests/game/ui/UiSceneTest.h"

namespace game {

class ColoringScreenFixture : public UiSceneTest {
protected:
    static constexpr engine::Vector2 kOnCanvas{200, 200};
    static constexpr engine::Vector2 kElsewhereOnCanvas{300, 250};

    void SetUp() override {
        UiSceneTest::SetUp();
        app->SetFixedFrameTime(1.0 / 60);
        view = MakeView();
    }
    void TearDown() override {
        // The selected page is cleared through a static call, not through one view, so it would
        // otherwise carry over into the next test.
        engine::PaintCanvasView::ClearSelectedPage();
        UiSceneTest::TearDown();
    }

    // Each call also replaces the page member, which then belongs to the newest view.
    engine::PaintCanvasView* MakeView() {
        engine::GameObject* object = ui->Element("Canvas View", {0, 0, 400, 400});
        object->SetActive(true);
        auto* canvasView = object->AddComponent<engine::PaintCanvasView>();
        canvasView->saveFolder = root_ / "paintings";
        canvasView->lineConfig->name = "marker";
        canvasView->lineConfig->brush = engine::Brushes::Find("marker");
        canvasView->lineConfig->color = engine::Color::FromRgba(0xE53935FF);
        page = std::make_shared<ColoringPageConfig>();
        // All 100 * 100 * 4 region bytes are 255, so all pixels have the same region value and a
        // stroke can cross the page without meeting a border.
        page->Init(std::make_shared<engine::Texture>("page_outline", 100, 100),
                   std::make_shared<engine::Texture>("page_region", 100, 100,
                                                     std::vector<uint8_t>(100 * 100 * 4, 255)),
                   "0_animals", "animals");
        canvasView->SetPageConfig(page);
        return canvasView;
    }

    // One stroke across the canvas, a frame for each step.
    void Stroke(engine::Vector2 from = kOnCanvas, engine::Vector2 to = kElsewhereOnCanvas) {
        input->Drag(from, to, 4);
    }
    // The first-run tutorial at its coloring stage.
    void StartColoringTutorial() {
        // The preferences are written before the storage component is created, so that it finds
        // the tutorial stage already set.
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY,
                                    PrefsStorage::TUTORIAL_COLORING_STAGE);
        engine::GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
    }
    void StartCollector() {
        engine::GameObject::Create("StatInfoController")->AddComponent<StatInfoController>();
    }
    // The query has to give a single number, as COUNT(*) does: value() needs an answer, and stoll
    // throws on text that does not begin with a number.
    static int64_t Count(const std::string& query) {
        return std::stoll(db::ExecuteQueryWithAnswer(query).value());
    }
    static int64_t UserActions(USER_STAT_ACTION action) {
        return Count("SELECT COUNT(*) FROM user_actions WHERE actionId = " +
                     std::to_string(static_cast<int>(action)));
    }
    static int64_t AnalyticsEvents(AMPLITUDE_EVENT_TYPE type) {
        return Count("SELECT COUNT(*) FROM amplitude_events WHERE id = " +
                     std::to_string(static_cast<int>(type)));
    }

    std::shared_ptr<ColoringPageConfig> page;
    engine::PaintCanvasView* view = nullptr;
};

}  // namespace game
