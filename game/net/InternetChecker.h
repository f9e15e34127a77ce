#pragma once
// Knows whether the internet answers (a probe every 5 seconds) and whether the game server
// link is up (from the connection events).

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class InternetChecker : public engine::Component {
public:
    static inline InternetChecker* Instance = nullptr;
    static constexpr double kProbeInterval = 5;
    // Called on a connection error once the server counts as unreachable. The online state,
    // which is built over this checker, sets it to force its subscribers offline.
    static inline std::function<void()> forcedOffline;

    // Set with the scene.
    std::string probeUrl;

    bool availableInternet = true;
    // Unknown until the first connection result.
    std::optional<bool> availableServer;

    bool IsInternetAndServerReachable() const;
    bool IsAvailableInternet() const { return availableInternet; }
    std::optional<bool> IsServerReachable() const { return availableServer; }
    // A desktop reaches the internet through its local network, never a carrier network.
    bool IsMobileInternet() const { return false; }
    bool IsWifiInternet() const { return availableInternet; }

    void OnServerConnectionOpen();
    void OnServerConnectionClosed();
    void OnConnEror(const std::string& error);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine ProbeLoop(InternetChecker* self);
    void RestartProbe();

    engine::RoutineHandle probe_;
    int sceneLoadedListener_ = 0;
};

}  // namespace game
