/*
 * Passes bus messages and taps on the helper to HelperManager, and drops them while there is no
 * manager. A scene's INIT_HELPER sets the strategy and calm position, painting messages go
 * straight through, a catalog change is acted on after a delay, and the start of a scene load
 * destroys the helper.
 */
#include "game/helper/HelperHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "game/core/Messenger.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/helper/HelperManager.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

void HelperHandler::Awake() {
    // Subscribed in Awake rather than Start: markers such as ColoringInsideHelperPosController
    // broadcast INIT_HELPER from their own Start, which may run before this one's.
    Messenger<HELPER_STRATEGY, engine::Vector2>::AddListener(
        HELPER_EVENTS::INIT_HELPER,
        Messenger<HELPER_STRATEGY, engine::Vector2>::Handler::Bind(this,
                                                                   &HelperHandler::OnInitHelper),
        gameObject());
}

void HelperHandler::Start() {
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(HELPER_EVENTS::USER_BEGIN_PAINT,
                             Messenger<>::Handler::Bind(this, &HelperHandler::OnUserBeginPaint),
                             owner);
    Messenger<>::AddListener(HELPER_EVENTS::USER_END_PAINT,
                             Messenger<>::Handler::Bind(this, &HelperHandler::OnUserEndPaint),
                             owner);
    Messenger<>::AddListener(HELPER_EVENTS::USER_CHANGE_CATALOG,
                             Messenger<>::Handler::Bind(this, &HelperHandler::OnUserChangeCatalog),
                             owner);
    Messenger<>::AddListener(SceneLoaderEvents::START_LOAD_SCENE,
                             Messenger<>::Handler::Bind(this, &HelperHandler::OnStartLoadScene),
                             owner);
}

void HelperHandler::OnPointerClick(engine::PointerEventData&) {
    HelperManager* manager = HelperManager::Instance;
    // Taps do nothing during a move, which they would otherwise interrupt with a new action, or in
    // tutorial mode.
    if (manager && !manager->IsHelperUsingTeleport() && !TutorialContext::IsTutorialMode()) {
        manager->ClickOnHelperAction();
    }
}

void HelperHandler::OnInitHelper(const HELPER_STRATEGY& strategy,
                                 const engine::Vector2& calmPosition) {
    if (HelperManager::Instance) {
        HelperManager::Instance->ChangeHelperStrategy(strategy, calmPosition);
    }
}

void HelperHandler::OnUserBeginPaint() {
    if (HelperManager::Instance) {
        HelperManager::Instance->UserBeginPainting();
    }
}

void HelperHandler::OnUserEndPaint() {
    if (HelperManager::Instance) {
        HelperManager::Instance->UserEndPainting();
    }
}

void HelperHandler::OnUserChangeCatalog() {
    // Restarts the delay, so changes coming closer together than kCatalogChangeDelay cause one
    // reaction, after the last of them.
    if (catalogChangeTimer_) {
        StopRoutine(catalogChangeTimer_);
    }
    catalogChangeTimer_ = StartRoutine(CatalogChangeRoutine());
}

engine::Routine HelperHandler::CatalogChangeRoutine() {
    co_await engine::WaitSeconds{kCatalogChangeDelay};
    // Looked up after the wait, since the manager may have gone in the meantime.
    if (HelperManager::Instance) {
        HelperManager::Instance->HelperActWhenCatalogChanged();
    }
}

void HelperHandler::OnStartLoadScene() {
    if (HelperManager::Instance) {
        HelperManager::Instance->DestroyHelper();
    }
}

}  // namespace game
