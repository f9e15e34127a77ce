#pragma once
// A coloring screen for tests of its controls: a data folder with a database, the frame loop
// driven by fed input at 1/60 s a frame, a screen-space canvas with an event system, and a
// canvas view 400 x 400 at the lower-left corner of the screen with a one-region page open.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/paint/Brushes.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ColoringPageConfig.h"
#include "game/core/MessengerInternal.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "tests/game/storage/DbTestFolder.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

class ColoringScreenFixture : public DbTestFolder {
protected:
    static constexpr engine::Vector2 kOnCanvas{200, 200};
    static constexpr engine::Vector2 kElsewhereOnCanvas{300, 250};

    void SetUp() override {
        DbTestFolder::SetUp();
        engine::Preferences::Reload();
        MessengerInternal::Reset();
        app = std::make_unique<engine::Application>();
        app->SetFixedFrameTime(1.0 / 60);
        input = std::make_unique<InputPump>(*app);
        ui = std::make_unique<UiTargets>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        view = MakeView();
    }
    void TearDown() override {
        engine::PaintCanvasView::ClearSelectedPage();
        input.reset();
        app.reset();
        MessengerInternal::Reset();
        engine::Preferences::Reload();
        DbTestFolder::TearDown();
    }

    engine::PaintCanvasView* MakeView() {
        auto* object = engine::GameObject::Create<engine::RectTransform>("Canvas View", ui->canvas);
        auto& rect = static_cast<engine::RectTransform&>(object->transform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({400, 400});
        rect.SetAnchoredPosition({0, 0});
        auto* canvasView = object->AddComponent<engine::PaintCanvasView>();
        canvasView->saveFolder = root_ / "paintings";
        canvasView->lineConfig->name = "marker";
        canvasView->lineConfig->brush = engine::Brushes::Find("marker");
        canvasView->lineConfig->color = engine::Color::FromRgba(0xE53935FF);
        page = std::make_shared<ColoringPageConfig>();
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
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input->Frame();
        }
    }

    // The first-run tutorial at its coloring stage.
    void StartColoringTutorial() {
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY,
                                    PrefsStorage::TUTORIAL_COLORING_STAGE);
        engine::GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
    }
    void StartCollector() {
        engine::GameObject::Create("StatInfoController")->AddComponent<StatInfoController>();
    }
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

    LogCapture log;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<InputPump> input;
    std::unique_ptr<UiTargets> ui;
    std::shared_ptr<ColoringPageConfig> page;
    engine::PaintCanvasView* view = nullptr;
};
