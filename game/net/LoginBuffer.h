#pragma once
// The LOGIN family: the server's announcement of a new link, and the login and registration.

#include <optional>
#include <string>

#include "game/net/AbstractBuffer.h"
#include "protocol/DeviceType.h"

namespace game {

class LoginBuffer : public AbstractBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::LOGIN;

    LoginBuffer();

    static void Login(const std::string& login, const std::string& password,
                      const std::string& version, const std::string& platform,
                      const std::string& device, protocol::DEVICE_TYPE deviceType,
                      const std::optional<std::string>& installReferrer);
    static void Registration(const std::string& login, const std::string& password);
};

}  // namespace game
