/*
 * Keeps a helper in the scene and forwards the scenes' requests to it. The first instance survives
 * scene loads and, while the helper is turned on, answers each load by building a parked, inactive
 * helper under the canvas. A strategy change then gives that helper its model, shows it and starts
 * its calm action; the gift path creates, shows and turns on the helper in one go. Requests that
 * arrive while there is no helper do nothing, so callers need no check of their own.
 */
#include "game/helper/HelperManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/core/Messenger.h"
#include "game/events/HelperStarAnimEvents.h"
#include "game/helper/HelperDataStorage.h"
#include "game/helper/HelperStateActionFactory.h"

namespace game {

void HelperManager::Awake() {
    // A later instance stops here and is not marked to survive scene loads, so the first one stays
    // in charge.
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void HelperManager::Start() {
    // Only the serving instance subscribes; a second listener would build a second helper at each
    // load.
    if (Instance != this) {
        return;
    }
    sceneLoadedListener_ =
        engine::Application::Instance()->scenes().AddSceneLoadedListener([this](engine::Scene&) {
            if (helperActive_) {
                CreateHelper();
            }
        });
}

void HelperManager::OnDestroy() {
    // The end of a spare instance must not destroy the serving one's helper or clear Instance.
    if (Instance != this) {
        return;
    }
    // The id is still 0 if Start never subscribed, and the application may already be gone at
    // shutdown. Otherwise the listener has to go, because its lambda holds this object's address.
    if (sceneLoadedListener_ && engine::Application::Instance()) {
        engine::Application::Instance()->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    }
    DestroyHelper();
    Instance = nullptr;
}

void HelperManager::CreateHelper() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        return;
    }
    engine::GameObject* object = engine::Templates::Instantiate(helperTemplate, canvas);
    HelperControllerScript* controller =
        object ? object->GetComponent<HelperControllerScript>() : nullptr;
    // Covers both a template that gives no object and an object without the controller, which is
    // destroyed again. The two references are set only below this check, so they are always set as
    // a pair.
    if (!controller) {
        if (object) {
            engine::GameObject::Destroy(object);
        }
        // Creation is tried again at every scene load, so the flag keeps a bad template to one log
        // line.
        if (!reportedNoTemplate_) {
            reportedNoTemplate_ = true;
            engine::Log::Error("No helper can be made from the template '" + helperTemplate.name +
                               "': the scenes go on without it");
        }
        return;
    }
    helperGO_ = object;
    helper_ = controller;
    object->transform().SetAsLastSibling();
    object->transform().SetPosition({HelperControllerScript::kParkingPosition.x,
                                     HelperControllerScript::kParkingPosition.y, 0});
    // Stays hidden until ChangeHelperStrategy or ActivateHelperFromGift shows it.
    object->SetActive(false);
}

void HelperManager::DestroyHelper() {
    if (helperGO_) {
        engine::GameObject::Destroy(helperGO_.Get());
    }
    helperGO_ = nullptr;
    helper_ = nullptr;
}

void HelperManager::ActivateHelperFromGift(engine::Vector2 positionToCreate) {
    CreateHelper();
    if (!helper_) {
        return;
    }
    // The model goes in before the helper is shown and before its gift actions start, so neither
    // runs without a strategy.
    SetHelperStrategyAfterGiftTaked(HELPER_STRATEGY::LOBBY);
    helperGO_->SetActive(true);
    // From here on the scene-load listener makes a helper in later scenes too.
    helperActive_ = true;
    helper_->HelperActionsAfterGiftTaked(positionToCreate);
}

void HelperManager::ChangeHelperStrategy(HELPER_STRATEGY strategy, engine::Vector2 calmPosition) {
    if (!helper_ || !HelperDataStorage::Instance) {
        return;
    }
    std::shared_ptr<HelperData> data = HelperDataStorage::Instance->GetHelperData(strategy);
    // A strategy without data leaves the current model and visibility as they were.
    if (!data) {
        return;
    }
    // A calm place partly off a small screen would never count as reached.
    data->SetCalmPosition(helper_->KeptOnScreen(calmPosition));
    // The new model must be in place before CalmAction below, or the calm action would still start
    // under the old strategy.
    helper_->SetHelperModel(
        HelperModel(data, HelperStateActionFactory::GetHelperStateAction(strategy)));
    helperGO_->SetActive(true);
    helper_->CalmAction();
}

// Replaces the model only. Unlike ChangeHelperStrategy, it sets no calm position, does not show
// the helper and starts no action.
void HelperManager::SetHelperStrategyAfterGiftTaked(HELPER_STRATEGY strategy) {
    if (!helper_ || !HelperDataStorage::Instance) {
        return;
    }
    std::shared_ptr<HelperData> data = HelperDataStorage::Instance->GetHelperData(strategy);
    if (data) {
        helper_->SetHelperModel(
            HelperModel(data, HelperStateActionFactory::GetHelperStateAction(strategy)));
    }
}

void HelperManager::UserBeginPainting() {
    // The flag is no counter: after two begins in a row, a single end brings the helper back.
    if (!helper_ || helperHidden_) {
        return;
    }
    helperHidden_ = true;
    Messenger<>::Broadcast(HELPER_STAR_ANIM_EVENT::DONT_SPAWN_STARS);
    helper_->UserBeginPaint();
}

void HelperManager::UserEndPainting() {
    if (!helper_ || !helperHidden_) {
        return;
    }
    helperHidden_ = false;
    Messenger<>::Broadcast(HELPER_STAR_ANIM_EVENT::SPAWN_STARS);
    helper_->UserEndPaint();
}

void HelperManager::HelperActWhenCatalogChanged() {
    if (!helper_) {
        return;
    }
    // Three cases: away from its calm place, the helper is sent back; there but asleep, it wakes
    // with the calm animation and its wait restarts; there and awake, only the wait restarts.
    if (!helper_->IsHelperOnCalmPosition()) {
        helper_->CalmAction();
    } else {
        if (helper_->IsSleepState()) {
            helper_->PlayCalmAnimation();
        }
        helper_->ResetWait();
    }
}

void HelperManager::ClickOnHelperAction() {
    if (helper_) {
        helper_->ClickOnHelperAction();
    }
}

void HelperManager::CalmAction() {
    if (helper_) {
        helper_->CalmAction();
    }
}

void HelperManager::SleepAction() {
    if (helper_) {
        helper_->SleepAction();
    }
}

void HelperManager::HelperJoy() {
    if (helper_) {
        helper_->Joy();
    }
}

bool HelperManager::IsHelperUsingTeleport() const {
    return helper_ && helper_->IsUsingTeleport();
}

bool HelperManager::IsHelperSleep() const {
    return helper_ && helper_->IsSleepState();
}

bool HelperManager::IsHelperOnCalmPosition() const {
    return helper_ && helper_->IsHelperOnCalmPosition();
}

// Without a helper the result is a default rect, so callers that need a real area should check for
// the helper first.
engine::Rect HelperManager::GetHelpersRect() const {
    return helper_ ? helper_->GetHelpersRect() : engine::Rect{};
}

}  // namespace game
