/*
 * Registers LOGIN_SUCCESS without a payload type and UPDATE_USER_ID as an integer; the push
 * registration is sent without an instance.
 */
#include "game/net/UserBuffer.h"

#include "game/net/BufferExtension.h"

UserBuffer::UserBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand(*this, USER_COMMAND::LOGIN_SUCCESS);
    BufferExtension::AddIntCommand(*this, USER_COMMAND::UPDATE_USER_ID);
}

void UserBuffer::OneSignalInfo(const OneSignalView& view) {
    BufferExtension::Send(commandF, USER_COMMAND::ONE_SIGNAL_INFO, view);
}
