#pragma once
// Answers the ITEM family: bundle reference strings for the bundles of the content catalogue,
// the popup instances of the server's configuration, and the game's reports of loaded bundles.

#include <functional>
#include <string>

#include "server/CommandTable.h"
#include "server/ContentCatalogue.h"
#include "server/ServerConfig.h"

namespace server {

class ItemHandler {
public:
    // The port of the server's own HTTP listener, asked at each request: it is known only once
    // the server has bound it.
    using HttpPort = std::function<int()>;

    // The catalogue must outlive the handlers; the config's answers are taken now.
    static void Register(CommandTable& commands, const ServerConfig& config,
                         const ContentCatalogue& catalogue, HttpPort httpPort);

    // "ab%" base "%" name "%" version "%" size: the game downloads base + platform folder + "/"
    // + name.
    static std::string ReferenceString(const std::string& base,
                                       const protocol::CatalogueBundle& bundle);
};

}  // namespace server
