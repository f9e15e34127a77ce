#pragma once
// Answers the development-switch requests from the server's configuration. The answers are
// plain texts: booleans as "true" or "false", the localization and the update address verbatim.

#include "server/CommandTable.h"
#include "server/ServerConfig.h"

namespace server {

class DevHandler {
public:
    // Takes the answers from config now; later changes to config are not seen.
    static void Register(CommandTable& commands, const ServerConfig& config);
};

}  // namespace server
