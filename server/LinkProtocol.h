#pragma once
// What every link does with the bodies it receives, whatever the transport: decode and check
// them, log the command, and hand it to its handler. A body that cannot be read ends its link;
// a command without a handler does not.

#include <string_view>

#include "server/CommandTable.h"
#include "server/ServerLink.h"

namespace server {

class LinkProtocol {
public:
    explicit LinkProtocol(const CommandTable& commands) : commands_(commands) {}

    // A new link hears CONNECT_SUCCESS first.
    void OnOpen(ServerLink& link) const;
    // False when the link must close: the body is not Base64, not UTF-8, or not an envelope.
    // An empty body counts as a keep-alive.
    [[nodiscard]] bool OnBody(ServerLink& link, std::string_view body) const;

private:
    const CommandTable& commands_;
};

}  // namespace server
