#pragma once
// Answers the INFO family: the book records of the content catalogue, and the palette data, push
// settings and popup priorities of the server's configuration.

#include "server/CommandTable.h"
#include "server/ContentCatalogue.h"
#include "server/ServerConfig.h"

namespace server {

class InfoHandler {
public:
    static constexpr char kPaletteFileName[] = "PaletteData.json";

    // Takes the answers from config and catalogue now; later changes to them are not seen. The
    // palette data is the config's, else the content folder's PaletteData.json, read here.
    static void Register(CommandTable& commands, const ServerConfig& config,
                         const ContentCatalogue& catalogue);
};

}  // namespace server
