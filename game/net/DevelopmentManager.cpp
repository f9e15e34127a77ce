/*
 * Asks the server for its development switches after a login and handles three of the answers.
 * Awake claims the single instance and hooks up the two bool answers, then Start adds the
 * localization and login listeners. OnLoginSuccess sends the requests through DevBuffer, and the
 * answers come back through Messenger to the other handlers.
 */
#include "game/net/DevelopmentManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/net/DevBuffer.h"
#include "protocol/CommandEnums.h"

namespace game {

void DevelopmentManager::Awake() {
    // A second instance registers nothing; Start and OnDestroy compare against Instance for the
    // same reason, so a duplicate never clears the real one.
    if (Instance) {
        return;
    }
    engine::GameObject* owner = gameObject();
    Messenger<bool>::AddListener(
        protocol::DEV_COMMAND::CHECK_VERSION,
        Messenger<bool>::Handler::Bind(this, &DevelopmentManager::OnCheckVersion), owner);
    Messenger<bool>::AddListener(
        protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP,
        Messenger<bool>::Handler::Bind(this, &DevelopmentManager::OnShowChildDataPopup), owner);
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(owner);
}

void DevelopmentManager::Start() {
    if (Instance != this) {
        return;
    }
    // No owner is passed, unlike the other registrations, so this one must be removed through
    // StopListeningForLocalization.
    Messenger<std::string>::AddListener(
        protocol::DEV_COMMAND::GET_LOCALIZATION,
        Messenger<std::string>::Handler::Bind(this, &DevelopmentManager::SetLocalization));
    listensForLocalization_ = true;
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                             Messenger<>::Handler::Bind(this, &DevelopmentManager::OnLoginSuccess),
                             gameObject());
}

void DevelopmentManager::OnDestroy() {
    if (Instance != this) {
        return;
    }
    StopListeningForLocalization();
    Instance = nullptr;
}

void DevelopmentManager::StopListeningForLocalization() {
    if (!listensForLocalization_) {
        return;
    }
    // Cleared before the removal, so that OnDestroy after an applied answer does not remove the
    // listener twice.
    listensForLocalization_ = false;
    Messenger<std::string>::RemoveListener(
        protocol::DEV_COMMAND::GET_LOCALIZATION,
        Messenger<std::string>::Handler::Bind(this, &DevelopmentManager::SetLocalization));
}

void DevelopmentManager::GetPlatformUpdateUrls() {
    DevBuffer::GetPlatformUrlsForUpdate();
}

// Localization is requested on every login, though after the first answer this class no longer
// listens for it.
void DevelopmentManager::OnLoginSuccess() {
    DevBuffer::CheckClientVersion();
    DevBuffer::AskLocalization();
    DevBuffer::GetShowChildDataPopupState();
    DevBuffer::GetTutorialSettings();
}

void DevelopmentManager::OnCheckVersion(bool needUpdate) {
    // Rebroadcast under the game's own event, so listeners need not know the protocol command.
    Messenger<bool>::Broadcast(DEVELOPMENT_EVENT::NEED_UPDATE, needUpdate);
}

void DevelopmentManager::OnShowChildDataPopup(bool value) {
    showChildDataPopup = value;
}

void DevelopmentManager::SetLocalization(const std::string& localization) {
    // Only the first answer of a run applies.
    StopListeningForLocalization();
    // A server with no localization of its own answers with nothing: the package's stay.
    if (localization.empty()) {
        return;
    }
    if (!engine::Localization::ReplaceData(localization)) {
        engine::Log::Warning(
            "The server's localization data is malformed; the current texts stay.");
    }
    engine::Localization::Refresh();
}

}  // namespace game
