/*
 * Sends the requests of the DEV command family and registers the payload type of each answer,
 * string or bool. The static methods send a bare command and return nothing. The answer comes
 * later under the same command, which is where DevelopmentManager listens for several of them.
 */
#include "game/net/DevBuffer.h"

#include "game/net/BufferExtension.h"

namespace game {

// A listener has to use the payload type chosen here: DevelopmentManager takes CHECK_VERSION on
// Messenger<bool> and GET_LOCALIZATION on Messenger<std::string>.
DevBuffer::DevBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddStringCommand<protocol::DEV_COMMAND::GET_LOCALIZATION>(*this);
    BufferExtension::AddBoolCommand<protocol::DEV_COMMAND::CHECK_VERSION>(*this);
    BufferExtension::AddStringCommand<protocol::DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE>(*this);
    BufferExtension::AddBoolCommand<protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP>(*this);
    BufferExtension::AddBoolCommand<protocol::DEV_COMMAND::TUTORIAL>(*this);
    BufferExtension::AddBoolCommand<protocol::DEV_COMMAND::HELPER>(*this);
}

void DevBuffer::AskLocalization() {
    BufferExtension::Send(commandF, protocol::DEV_COMMAND::GET_LOCALIZATION);
}

void DevBuffer::CheckClientVersion() {
    BufferExtension::Send(commandF, protocol::DEV_COMMAND::CHECK_VERSION);
}

void DevBuffer::GetPlatformUrlsForUpdate() {
    BufferExtension::Send(commandF, protocol::DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE);
}

void DevBuffer::GetShowChildDataPopupState() {
    BufferExtension::Send(commandF, protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP);
}

void DevBuffer::GetTutorialSettings() {
    BufferExtension::Send(commandF, protocol::DEV_COMMAND::TUTORIAL);
}

void DevBuffer::GetHelperShowingState() {
    BufferExtension::Send(commandF, protocol::DEV_COMMAND::HELPER);
}

}  // namespace game
