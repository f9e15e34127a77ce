#pragma once
// Logs in with the device's identifier each time the server announces a new link, and asks
// for a connection at start and when the application resumes without one.

#include <string>

#include "engine/core/Component.h"
#include "game/net/TestVersion.h"
#include "protocol/DeviceType.h"

namespace game {

class LoginScript : public engine::Component {
public:
    static inline LoginScript* Instance = nullptr;

    std::string DeviceInfo;
    std::string Version;
    std::string Platform;
    TestVersion testVersion;

    void AutoLogin();
    void AutoLoginTry();
    // Sends REGISTRATION with the device identifier as login and password.
    void Registration();
    std::string GetDeviceInfo() const;
    protocol::DEVICE_TYPE GetDeviceType() const;
    static protocol::DEVICE_TYPE GetDeviceType(int width, int height, float dpi);
    static float DeviceDiagonalSizeInInches(int width, int height, float dpi);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void initAppData();
};

}  // namespace game
