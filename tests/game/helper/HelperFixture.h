#pragma once
// The helper over a test canvas on the default screen (one canvas unit a pixel), with the run's
// helper services: the behaviour records (short times, so that tests stay small) and the
// manager with a plain helper template that has no animations, so every clip lasts one frame.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "game/core/Messenger.h"
#include "game/events/HelperEvents.h"
#include "game/helper/HelperControllerScript.h"
#include "game/helper/HelperDataStorage.h"
#include "game/helper/HelperHandler.h"
#include "game/helper/HelperManager.h"
#include "game/ui/UiLayout.h"
#include "tests/game/ui/UiSceneTest.h"

namespace game {

class HelperFixture : public UiSceneTest {
protected:
    static constexpr float kCalmTime = 2;
    static constexpr float kDowntime = 1;
    static constexpr char kTemplate[] = "TestHelper";
    static constexpr engine::Vector2 kCalm{300.4f, 200.7f};

    void SetUp() override {
        UiSceneTest::SetUp();
        app->SetFixedFrameTime(1.0 / 60);
        engine::Templates::Register(kTemplate, [](const nlohmann::json&, engine::GameObject* p) {
            engine::GameObject* root =
                UiLayout::Element("Helper", p, {0, 0}, {0, 0}, {0, 0}, {160, 160});
            root->SetActive(false);
            root->AddComponent<engine::Graphic>();
            root->AddComponent<HelperControllerScript>();
            root->AddComponent<HelperHandler>();
            root->SetActive(true);
            return root;
        });
        services = engine::GameObject::Create("HelperManager");
        services->SetActive(false);
        services->AddComponent<HelperDataStorage>()->helperDatas = {
            std::make_shared<HelperData>(HELPER_STRATEGY::LOBBY, kCalmTime, kDowntime, 300.0f),
            std::make_shared<HelperData>(HELPER_STRATEGY::CATALOG, kCalmTime, kDowntime, 300.0f),
        };
        manager = services->AddComponent<HelperManager>();
        manager->helperTemplate = engine::Template{kTemplate, kTemplate, {}};
        services->SetActive(true);
        Frames(1);
    }
    void TearDown() override {
        CloseApp();
        engine::Templates::Unregister(kTemplate);
        UiSceneTest::TearDown();
    }

    // A helper made as a scene load makes it, given the lobby's strategy and left to finish
    // its move to the calm position.
    HelperControllerScript* LobbyHelper() {
        manager->CreateHelper();
        Init(HELPER_STRATEGY::LOBBY, kCalm);
        Frames(3);
        return manager->helper();
    }
    static void Init(HELPER_STRATEGY strategy, engine::Vector2 calm) {
        Messenger<HELPER_STRATEGY, engine::Vector2>::Broadcast(HELPER_EVENTS::INIT_HELPER, strategy,
                                                               calm);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    std::string State() const {
        return manager->helper() ? manager->helper()->UiDumpState() : "none";
    }
    void TapHelper() {
        const engine::Vector2 at = manager->helper()->Position();
        input->Tap(at);
    }

    engine::GameObject* services = nullptr;
    HelperManager* manager = nullptr;
};

}  // namespace game
