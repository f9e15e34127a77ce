/*
 * Turns login and registration requests into messages of the LOGIN family, sent through
 * BufferExtension. Constructing the buffer registers the incoming CONNECT_SUCCESS, while both
 * senders are static and need no instance.
 */
#include "game/net/LoginBuffer.h"

#include "game/net/BufferExtension.h"

namespace game {

LoginBuffer::LoginBuffer() : AbstractBuffer(commandF) {
    // Registered without a payload type; LoginScript listens for it without arguments and answers
    // with Login.
    BufferExtension::AddCommand<protocol::LOGIN_COMMAND::CONNECT_SUCCESS>(*this);
}

void LoginBuffer::Login(const std::string& login, const std::string& password,
                        const std::string& version, const std::string& platform,
                        const std::string& device, protocol::DEVICE_TYPE deviceType,
                        const std::optional<std::string>& installReferrer) {
    BufferExtension::Send(commandF, protocol::LOGIN_COMMAND::LOGIN, login, password, version,
                          platform, device, deviceType, installReferrer);
}

void LoginBuffer::Registration(const std::string& login, const std::string& password) {
    BufferExtension::Send(commandF, protocol::LOGIN_COMMAND::REGISTRATION, login, password);
}

}  // namespace game
