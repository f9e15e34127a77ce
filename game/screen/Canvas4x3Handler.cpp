/*
 * Listens for scene loads and, in the 4x3 resolution class, sets the width-or-height match of the
 * object named "Canvas" to 0, which means width alone. Start registers the listener and OnDestroy
 * removes it; the object is kept across scene changes so that later scenes are handled too.
 */
#include "game/screen/Canvas4x3Handler.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "game/screen/ResolutionsController.h"

namespace game {

void Canvas4x3Handler::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void Canvas4x3Handler::Start() {
    // OnDestroy takes the listener out, so it never outlives this component.
    sceneLoadedListener_ = engine::Application::Instance()->scenes().AddSceneLoadedListener(
        [this](engine::Scene& scene) { OnSceneLoaded(scene); });
}

void Canvas4x3Handler::OnDestroy() {
    if (sceneLoadedListener_ != 0) {
        if (auto* app = engine::Application::Instance()) {
            app->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
        }
        sceneLoadedListener_ = 0;
    }
    // Only the registered instance clears the pointer, so destroying a duplicate leaves the first
    // one reachable.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void Canvas4x3Handler::OnSceneLoaded(engine::Scene& scene) {
    if (ResolutionsController::CurrentResolution() != RESOLUTION::_4x3) {
        return;
    }
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    // The canvas is looked up anew on each load, since each scene may bring its own; scenes
    // without one are skipped.
    if (!canvas || scene.buildIndex() == kColoringSceneIndex) {
        return;
    }
    if (auto* scaler = canvas->GetComponent<engine::CanvasScaler>()) {
        scaler->SetMatchWidthOrHeight(0);
    }
}

}  // namespace game
