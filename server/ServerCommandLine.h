#pragma once
// Reads the server program's command line into its configuration.

#include <string>
#include <vector>

#include "server/ServerConfig.h"

namespace server {

class ServerCommandLine {
public:
    // The --config file is read first and the other options override its values, wherever they
    // stand. False with a one-line reason for an unknown option, a missing or bad value, a config
    // file that cannot be used, or a configuration the server cannot run with. With --help only
    // help is set.
    [[nodiscard]] static bool Parse(const std::vector<std::string>& args, ServerConfig& config,
                                    bool& help, std::string& error);
    static const char* Usage();
};

}  // namespace server
