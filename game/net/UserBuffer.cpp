#include "game/net/UserBuffer.h"

#include "game/net/BufferExtension.h"

namespace game {

UserBuffer::UserBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<protocol::USER_COMMAND::LOGIN_SUCCESS>(*this);
    BufferExtension::AddIntCommand<protocol::USER_COMMAND::UPDATE_USER_ID>(*this);
}

void UserBuffer::OneSignalInfo(const protocol::OneSignalView& view) {
    BufferExtension::Send(commandF, protocol::USER_COMMAND::ONE_SIGNAL_INFO, view);
}

}  // namespace game
