#include "game/net/UserBuffer.h"

#include "game/net/BufferExtension.h"

UserBuffer::UserBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<USER_COMMAND::LOGIN_SUCCESS>(*this);
    BufferExtension::AddIntCommand<USER_COMMAND::UPDATE_USER_ID>(*this);
}

void UserBuffer::OneSignalInfo(const OneSignalView& view) {
    BufferExtension::Send(commandF, USER_COMMAND::ONE_SIGNAL_INFO, view);
}
