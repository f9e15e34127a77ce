#pragma once
// A button that leaves its scene: the catalog's back button plays the catalog's hide before
// the lobby loads; the coloring screen's back button leaves once the page's thumbnail is saved.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/catalog/CatalogController.h"
#include "game/events/SceneLoaderEvents.h"

namespace game {

class LoadSceneButtonController : public engine::Component {
public:
    // Set with the scene, before the first frame.
    SceneLoaderEvents sceneType = SceneLoaderEvents::LOAD_LOBBY;
    bool waitForSaveIconsChanges = false;
    // The button on this object unless set.
    engine::Ref<engine::Button> button;
    // For the catalog's back button: whose visible cells the hide takes along.
    engine::Ref<CatalogController> catalogController;

    void OnClick();
    void OnIconSaved();

protected:
    void Start() override;
};

}  // namespace game
