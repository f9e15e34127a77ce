#include "game/net/UserBuffer.h"

#include "game/net/BufferExtension.h"
#include "game/net/UsageDelivery.h"

namespace game {

UserBuffer::UserBuffer() : AbstractBuffer(commandF) {
    // First, so that what the login says about usage holds before anyone hears of the login.
    AddCommand(protocol::USER_COMMAND::LOGIN_SUCCESS, &UsageDelivery::OnLogin);
    BufferExtension::AddCommand<protocol::USER_COMMAND::LOGIN_SUCCESS>(*this);
    BufferExtension::AddIntCommand<protocol::USER_COMMAND::UPDATE_USER_ID>(*this);
}

void UserBuffer::OneSignalInfo(const protocol::OneSignalView& view) {
    BufferExtension::Send(commandF, protocol::USER_COMMAND::ONE_SIGNAL_INFO, view);
}

}  // namespace game
