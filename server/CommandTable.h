#pragma once
// The server's command handlers, keyed by family and command number. Filled before the server
// starts and only read afterwards, so the network threads share it without locking.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "protocol/CommandEnums.h"
#include "protocol/EnumInfo.h"
#include "protocol/ServerCommandView.h"
#include "server/ServerLink.h"

namespace server {

class CommandTable {
public:
    // Runs on the link's network thread, one command of a link at a time; answers go through
    // link.Send.
    using Handler =
        std::function<void(ServerLink& link, const protocol::ServerCommandView& command)>;

    // Throws std::invalid_argument when the command already has a handler.
    void Add(protocol::COMMAND_FAMILY family, int32_t command, Handler handler);
    template <protocol::ReflectedEnum E>
    void Add(protocol::COMMAND_FAMILY family, E command, Handler handler) {
        Add(family, static_cast<int32_t>(command), std::move(handler));
    }

    // None when the command has no handler.
    const Handler* Find(protocol::COMMAND_FAMILY family, int32_t command) const;

private:
    std::map<std::pair<int32_t, int32_t>, Handler> handlers_;
};

}  // namespace server
