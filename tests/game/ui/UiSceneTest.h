#pragma once
// An interface driven as a child would drive it, over a data folder with a database: the frame
// loop with fed pointer input, a screen-space canvas on the default screen (one unit a pixel)
// and the event system, with fresh preferences and no listener left from another test.

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "game/core/MessengerInternal.h"
#include "tests/game/storage/DbTestFolder.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace game {

class UiSceneTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        engine::Preferences::Reload();
        MessengerInternal::Reset();
        app = std::make_unique<engine::Application>();
        input = std::make_unique<InputPump>(*app);
        ui = std::make_unique<UiTargets>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        CloseApp();
        MessengerInternal::Reset();
        engine::Preferences::Reload();
        DbTestFolder::TearDown();
    }

    // Ends the frame loop and destroys the scene; a fixture whose helpers the scene uses calls
    // it before letting them go.
    void CloseApp() {
        input.reset();
        app.reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input->Frame();
        }
    }

    LogCapture log;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<InputPump> input;
    std::unique_ptr<UiTargets> ui;
};

}  // namespace game
