#pragma once
// The support team's HTTP routes to the tickets: list them, read one, answer it, close it.
// Every request needs the config's support token as "Authorization: Bearer TOKEN" and, unless
// the config allows remote access, must come from this machine; anything else is 403.

#include "server/HttpRouter.h"
#include "server/ServerConfig.h"
#include "server/TicketStore.h"

namespace server {

class SupportRoutes {
public:
    static constexpr const char* kPrefix = "/support/tickets";

    // The store must outlive the router; the token and the remote switch are taken now.
    static void Register(HttpRouter& router, TicketStore& store, const ServerConfig& config);
    // Whether the request may use the routes.
    static bool Allowed(const HttpRequest& request, const std::string& token, bool remoteAccess);
};

}  // namespace server
