/*
 * Registers one handler for each switch, each holding its finished answer text. The configuration
 * is read only during Register; afterwards a request just copies its stored text into a reply.
 */
#include "server/DevHandler.h"

#include <string>

namespace server {

namespace {

// Echoes the request's command number in the reply. The text is captured by value, since the
// handler outlives this call, and is only read, as several network threads may run the handler at
// once.
void Answer(CommandTable& commands, protocol::DEV_COMMAND request, std::string data) {
    commands.Add(
        protocol::COMMAND_FAMILY::DEV, request,
        [request, data = std::move(data)](ServerLink& link, const protocol::ServerCommandView&) {
            protocol::ServerCommandView answer(protocol::COMMAND_FAMILY::DEV,
                                               static_cast<int32_t>(request));
            answer.data = data;
            link.Send(answer);
        });
}

std::string Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// Works once per table: a second call throws from Add at the first command.
void DevHandler::Register(CommandTable& commands, const ServerConfig& config) {
    Answer(commands, protocol::DEV_COMMAND::GET_LOCALIZATION, config.localization);
    Answer(commands, protocol::DEV_COMMAND::CHECK_VERSION, Flag(config.needUpdate));
    Answer(commands, protocol::DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE, config.updateUrl);
    Answer(commands, protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP,
           Flag(config.showChildDataPopup));
    Answer(commands, protocol::DEV_COMMAND::TUTORIAL, Flag(config.tutorial));
    Answer(commands, protocol::DEV_COMMAND::HELPER, Flag(config.helper));
}

}  // namespace server
