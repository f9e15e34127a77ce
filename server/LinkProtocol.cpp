/*
 * Turns a received body into a handler call: Base64 text, then UTF-8, then the JSON envelope, then
 * a lookup in the command table by family and command. The returned bool steers the link: false
 * asks the caller to close it, true keeps it open, even when no handler exists or the handler
 * threw.
 */
#include "server/LinkProtocol.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Utf8.h"
#include "server/CommandName.h"

namespace server {

namespace {

// Returns false in every case, so that OnBody can log the reason and ask for the close in one
// return statement.
bool Refuse(const ServerLink& link, std::string_view reason) {
    engine::Log::Warning(link.name() + ": " + std::string(reason) + ", closing the link");
    return false;
}

}  // namespace

void LinkProtocol::OnOpen(ServerLink& link) const {
    link.Send(protocol::ServerCommandView(
        protocol::COMMAND_FAMILY::LOGIN,
        static_cast<int32_t>(protocol::LOGIN_COMMAND::CONNECT_SUCCESS)));
}

bool LinkProtocol::OnBody(ServerLink& link, std::string_view body) const {
    if (body.empty()) {
        return true;
    }
    const std::optional<std::string> text = engine::Base64::Decode(body);
    if (!text) {
        return Refuse(link, "body is not Base64");
    }
    if (!engine::Utf8::IsValid(*text)) {
        return Refuse(link, "envelope is not UTF-8");
    }
    protocol::ServerCommandView command;
    try {
        command = protocol::ServerCommandView::FromJson(*text);
    } catch (const std::exception&) {
        return Refuse(link, "body is not a command envelope");
    }
    // The name only: the data carries the child's device identifier.
    const std::string name = CommandName::Of(command.commandFamily, command.command);
    engine::Log::Info(link.name() + ": " + name);
    const CommandTable::Handler* handler = commands_.Find(command.commandFamily, command.command);
    if (!handler) {
        engine::Log::Warning(link.name() + ": no handler for " + name);
        return true;
    }
    // A failing handler costs the client this one command, not its link: the exception is logged
    // and the method still returns true.
    try {
        (*handler)(link, command);
    } catch (const std::exception& e) {
        engine::Log::Error(link.name() + ": " + name + " failed: " + e.what());
    }
    return true;
}

}  // namespace server
