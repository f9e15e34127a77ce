/*
 * Polls the back key each frame in the one registered instance, broadcasts the press, and then
 * holds further presses back for a short time.
 */
#include "game/popups/PopupManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/input/Input.h"
#include "game/core/Messenger.h"
#include "game/events/PopupEvent.h"

namespace game {

void PopupManager::Awake() {
    if (instance) {
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void PopupManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PopupManager::Update() {
    if (instance == this) {
        CheckBackButton();
    }
}

void PopupManager::CheckBackButton() {
    if (engine::Input::GetKeyDown(engine::Key::ESCAPE)) {
        BackAction();
    }
}

void PopupManager::BackAction() {
    if (!blockEscape) {
        Messenger<>::Broadcast(POPUP_EVENT::ON_BACK_BUTTON_PRESSED);
    }
    // The old routine must stop, or it would lift the lock too early: presses at 0 and 0.4 s keep
    // it closed until 0.9 s, not 0.5 s.
    StopRoutine(lock_);
    lock_ = StartRoutine(Lock(this));
}

engine::Routine PopupManager::Lock(PopupManager* self) {
    self->blockEscape = true;
    co_await engine::WaitSeconds{kBackLockSeconds};
    self->blockEscape = false;
}

}  // namespace game
