/*
 * Start fills in the version and platform, listens for CONNECT_SUCCESS and then asks for a
 * connection. When that command arrives, AutoLogin reads the device identifier and AutoLoginTry
 * sends it with the stored data. The phone or tablet choice is computed from the screen at each
 * login.
 */
#include "game/net/LoginScript.h"

#include <cmath>
#include <limits>

#include "engine/platform/DeviceInfo.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/Connection.h"
#include "game/net/LoginBuffer.h"
#include "game/net/Referrer.h"
#include "protocol/CommandEnums.h"

namespace game {

void LoginScript::Start() {
    if (Instance) {
        return;
    }
    // Version and Platform must be set before a connection is requested, because the login sent on
    // CONNECT_SUCCESS carries them. The listener likewise has to be in place before the broadcast.
    initAppData();
    Messenger<>::AddListener(protocol::LOGIN_COMMAND::CONNECT_SUCCESS,
                             Messenger<>::Handler::Bind(this, &LoginScript::AutoLogin),
                             gameObject());
    Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
    Instance = this;
}

void LoginScript::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void LoginScript::OnApplicationPause(bool paused) {
    if (!paused && Instance && Connection::instance && !Connection::instance->IsConnected()) {
        Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
    }
}

void LoginScript::initAppData() {
    Version = engine::DeviceInfo::version();
    // Development builds add their build number: version 1.4 with testVersion 7 is reported as
    // 1.4.7.
    if (engine::DeviceInfo::isDevelopmentBuild()) {
        Version += "." + std::to_string(testVersion.version);
    }
    Platform = engine::DeviceInfo::platform();
}

void LoginScript::AutoLogin() {
    DeviceInfo = GetDeviceInfo();
    AutoLoginTry();
}

void LoginScript::AutoLoginTry() {
    LoginBuffer::Login(DeviceInfo, DeviceInfo, Version, Platform, engine::DeviceInfo::deviceModel(),
                       GetDeviceType(), Referrer::GetReferrerUrl());
}

void LoginScript::Registration() {
    // DeviceInfo is filled by AutoLogin, so until the first CONNECT_SUCCESS both values are empty.
    LoginBuffer::Registration(DeviceInfo, DeviceInfo);
}

std::string LoginScript::GetDeviceInfo() const {
    return engine::DeviceInfo::deviceUniqueIdentifier();
}

protocol::DEVICE_TYPE LoginScript::GetDeviceType() const {
    return GetDeviceType(engine::DeviceInfo::screenWidth(), engine::DeviceInfo::screenHeight(),
                         engine::DeviceInfo::dpi());
}

float LoginScript::DeviceDiagonalSizeInInches(int width, int height, float dpi) {
    // An unknown density gives an infinite diagonal, which leaves the choice in GetDeviceType to
    // the side ratio alone.
    if (dpi == 0) {
        return std::numeric_limits<float>::infinity();
    }
    float w = static_cast<float>(width) / dpi;
    float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

protocol::DEVICE_TYPE LoginScript::GetDeviceType(int width, int height, float dpi) {
    int larger = std::max(width, height);
    int smaller = std::min(width, height);
    // Integer division: 1920 by 1080 gives 1 and 2400 by 1080 gives 2, so only screens at least
    // twice as long as wide are ruled out here. A zero side yields the largest int and therefore
    // PHONE.
    int ratio = smaller > 0 ? larger / smaller : std::numeric_limits<int>::max();
    // 2048 by 1536 at 264 dpi measures about 9.7 inches and is a tablet; 1920 by 1080 at 400 dpi
    // measures about 5.5 and is a phone.
    bool tablet = ratio < 2 && DeviceDiagonalSizeInInches(width, height, dpi) > 6.5f;
    return tablet ? protocol::DEVICE_TYPE::TABLET : protocol::DEVICE_TYPE::PHONE;
}

}  // namespace game
