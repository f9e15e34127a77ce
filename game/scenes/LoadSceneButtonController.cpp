/*
 * Turns a press of the button into the bus events for the move that sceneType selects. Start picks
 * one of two triggers: a click, handled by OnClick, or the ICON_SAVED event, handled by
 * OnIconSaved, which has to work out for itself whether the button was meant. Both paths do
 * nothing in tutorial mode. This component loads no scene itself; it only broadcasts, and the
 * listeners on the bus act.
 */
#include "game/scenes/LoadSceneButtonController.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/catalog/CatalogAnimationController.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/CanvasEvents.h"
#include "game/events/CatalogEvents.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/ButtonClicks.h"

namespace game {

void LoadSceneButtonController::Start() {
    // The two triggers exclude each other: a button that waits for the save gets no click
    // listener, so it cannot leave before ICON_SAVED arrives.
    if (!waitForSaveIconsChanges) {
        ListenToClicks(this, button, &LoadSceneButtonController::OnClick);
        return;
    }
    Messenger<>::AddListener(
        CANVAS_EVENTS::ICON_SAVED,
        Messenger<>::Handler::Bind(this, &LoadSceneButtonController::OnIconSaved), gameObject());
}

void LoadSceneButtonController::OnClick() {
    if (TutorialContext::IsTutorialMode()) {
        return;
    }
    switch (sceneType) {
        case SceneLoaderEvents::LOAD_LOBBY:
            Messenger<>::Broadcast(CATALOG_EVENTS::RETURN_BUTTON_CLICKED);
            Messenger<>::Broadcast(CATALOG_EVENTS::FREEZE_CATALOG);
            if (CatalogAnimationController::IsShowAnimationDone) {
                // HIDE takes the animators of the cells now in view, or an empty list when no
                // catalog controller is set, so its listeners get a list either way. LOAD_LOBBY
                // itself is not broadcast here.
                Messenger<AnimatorList>::Broadcast(
                    ANIMATION_EVENT::HIDE, catalogController
                                               ? catalogController->GetCurrentViewHolderAnimators()
                                               : AnimatorList{});
                Messenger<>::Broadcast(CATALOG_EVENTS::UNFREEZE_CATALOG);
            }
            return;
        case SceneLoaderEvents::LOAD_CATALOG:
            if (ConfigStorage::Instance && BookStorage::Instance) {
                const auto& names = ConfigStorage::Instance->GetBookNames();
                // A CurrIndexBook of -1 becomes a huge unsigned value, so the one comparison below
                // turns away both a missing book and an index past the end.
                const auto index = static_cast<size_t>(BookStorage::Instance->CurrIndexBook);
                if (index < names.size()) {
                    Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG,
                                                      names[index]);
                }
            }
            return;
        case SceneLoaderEvents::RETURN_TO_CATALOG:
            Messenger<>::Broadcast(SceneLoaderEvents::RETURN_TO_CATALOG);
            return;
        case SceneLoaderEvents::LOAD_PAINT:
            Messenger<>::Broadcast(SceneLoaderEvents::LOAD_PAINT);
            return;
        // START_LOAD_SCENE announces a load instead of asking for one, so a button set to it does
        // nothing.
        case SceneLoaderEvents::START_LOAD_SCENE:
            return;
    }
}

void LoadSceneButtonController::OnIconSaved() {
    if (!button) {
        button = GetComponent<engine::Button>();
    }
    if (!button || sceneType != SceneLoaderEvents::LOAD_CATALOG ||
        TutorialContext::IsTutorialMode()) {
        return;
    }
    const auto& rect = static_cast<const engine::RectTransform&>(button->transform());
    // ICON_SAVED says nothing about a press, so the pointer's position at this moment decides: a
    // save that ends with the pointer off the button leaves the scene as it is.
    if (rect.WorldRect().Contains(engine::Input::mousePosition())) {
        Messenger<>::Broadcast(SceneLoaderEvents::RETURN_TO_CATALOG);
    }
}

}  // namespace game
