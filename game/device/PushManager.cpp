#include "game/device/PushManager.h"

#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/net/InfoBuffer.h"
#include "game/stats/GameTrackerManager.h"

namespace game {

void PushManager::Awake() {
    if (Instance) {
        return;
    }
    oneSignalInit = true;
    oneSignalInited = false;
    Instance = this;
    if (!pushService) {
        pushService = std::make_shared<PushService>();
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void PushManager::Start() {
    if (Instance != this) {
        return;
    }
    using Settings = std::optional<protocol::OneSignalSettingsView>;
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                             Messenger<>::Handler::Bind(this, &PushManager::OnLoginSuccess),
                             gameObject());
    Messenger<Settings>::AddListener(
        protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS,
        Messenger<Settings>::Handler::Bind(this, &PushManager::OnOneSignalSettingRecived),
        gameObject());
}

void PushManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void PushManager::OnLoginSuccess() {
    InfoBuffer::GetOneSignalSettings();
}

void PushManager::Init() {
    if (oneSignalInit) {
        StartPush();
    }
}

void PushManager::OnOneSignalSettingRecived(
    const std::optional<protocol::OneSignalSettingsView>& settings) {
    if (settings) {
        pushInStartApp = settings->pushInStartApp;
        pushInParentsPage = settings->pushInParentsPage;
        pushInColoringEntriesCount = settings->pushInColoringEntriesCount;
        coloringEntriesCountToInitPush = settings->coloringEntriesCountToInitPush;
    }
    if (!oneSignalInited && pushInStartApp && oneSignalInit) {
        StartPush();
    }
}

void PushManager::Update() {
    if (Instance != this || oneSignalInited || !oneSignalInit) {
        return;
    }
    // The count only starts push when the settings ask for it: a server that leaves the rule
    // off sends a threshold of 0, which every count would meet.
    if (pushInColoringEntriesCount && GameTrackerManager::Instance &&
        GameTrackerManager::Instance->GetColoringEntriesCount() >= coloringEntriesCountToInitPush) {
        StartPush();
    }
}

void PushManager::OnParentsPageOpened() {
    if (!oneSignalInited && pushInParentsPage && oneSignalInit) {
        StartPush();
    }
}

void PushManager::StartPush() {
    oneSignalInit = false;
    oneSignalInited = true;
    if (pushService) {
        pushService->StartPush();
    }
}

}  // namespace game
