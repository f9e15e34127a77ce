/*
 * Turns a command into JSON, then Base64, and hands it to the transport's SendBody; also composes
 * the link's log name.
 */
#include "server/ServerLink.h"

#include "engine/platform/Base64.h"

namespace server {

ServerLink::ServerLink(int id, std::string transport)
    : id_(id),
      transport_(std::move(transport)),
      name_("link " + std::to_string(id_) + " (" + transport_ + ")") {}

void ServerLink::Send(const protocol::ServerCommandView& command) {
    SendBody(engine::Base64::Encode(command.ToJson()));
}

}  // namespace server
