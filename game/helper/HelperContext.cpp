/*
 * Decides whether the helper is shown. A successful login asks DevBuffer for the showing state,
 * and the HELPER command's flag is then combined with the stored choice and the tutorial stage.
 * ActivateHelper is static, so the gift can call it without holding an instance.
 */
#include "game/helper/HelperContext.h"

#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/helper/HelperManager.h"
#include "game/net/DevBuffer.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/TutorialContext.h"
#include "protocol/CommandEnums.h"

namespace game {

void HelperContext::ActivateHelper(engine::Vector2 positionToCreate) {
    if (HelperManager::Instance) {
        HelperManager::Instance->ActivateHelperFromGift(positionToCreate);
    }
    // Stored even when there is no manager to show the helper now, since OnHelperSwitch consults
    // the preferences later.
    if (PrefsStorage::Instance) {
        PrefsStorage::Instance->SetHelperAsActive();
        PrefsStorage::Instance->Save();
    }
}

void HelperContext::Start() {
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                             Messenger<>::Handler::Bind(this, &HelperContext::OnLoginSuccess),
                             owner);
    Messenger<bool>::AddListener(
        protocol::DEV_COMMAND::HELPER,
        Messenger<bool>::Handler::Bind(this, &HelperContext::OnHelperSwitch), owner);
}

void HelperContext::OnLoginSuccess() {
    DevBuffer::GetHelperShowingState();
}

void HelperContext::OnHelperSwitch(const bool& allowed) {
    if (!HelperManager::Instance) {
        return;
    }
    // Without PrefsStorage the helper counts as not chosen.
    const bool chosen = PrefsStorage::Instance && PrefsStorage::Instance->IsHelperActive();
    // All three conditions must hold: allowed and chosen both true still give false during the
    // tutorial's gift stage.
    HelperManager::Instance->SetHelperActive(allowed && chosen &&
                                             !TutorialContext::IsTutorialOnGiftStage());
}

}  // namespace game
