#pragma once
// What the network side of the server shares between its listeners, links and HTTP sessions.

#include "server/ByteBudget.h"
#include "server/HttpRouter.h"
#include "server/LinkProtocol.h"
#include "server/LinkRegistry.h"
#include "server/ServerConfig.h"

namespace server {

struct NetworkContext {
    const ServerConfig& config;
    const LinkProtocol& protocol;
    const HttpRouter& router;
    LinkRegistry& links;
    LinkRegistry& httpSessions;
    ByteBudget& budget;
};

}  // namespace server
