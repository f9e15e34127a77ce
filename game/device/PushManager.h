#pragma once
// Decides when push notifications may start: at application start, on the first opening of the
// parents' page, or after enough coloring entries, as the server's settings say (the scene's
// values until they arrive). The push service is started at that moment, once a run.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "game/device/PushService.h"
#include "protocol/OneSignalSettingsView.h"

namespace game {

class PushManager : public engine::Component {
public:
    static inline PushManager* Instance = nullptr;

    // Push start still pending, and push start has happened.
    bool oneSignalInit = false;
    bool oneSignalInited = false;

    // Set with the scene; replaced by the server's settings.
    bool pushInStartApp = false;
    bool pushInParentsPage = false;
    bool pushInColoringEntriesCount = false;
    int32_t coloringEntriesCountToInitPush = 0;

    // Set with the scene; a plain PushService when none is given.
    std::shared_ptr<PushService> pushService;

    bool IsOneSignalInited() const { return oneSignalInited; }
    bool IsPushInStartApp() const { return pushInStartApp; }
    bool IsPushInParentsPage() const { return pushInParentsPage; }
    bool IsPushInColoringEntriesCount() const { return pushInColoringEntriesCount; }
    int32_t GetColoringEntriesCountToInitPush() const { return coloringEntriesCountToInitPush; }

    void Init();
    void OnOneSignalSettingRecived(const std::optional<protocol::OneSignalSettingsView>& settings);
    // The parents' page has been opened.
    void OnParentsPageOpened();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLoginSuccess();
    void StartPush();
};

}  // namespace game
