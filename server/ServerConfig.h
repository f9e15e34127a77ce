#pragma once
// What the reference server listens on, its limits, and the answers it gives to the
// development-switch requests. Read from the --config file; every member is optional.

#include <cstddef>
#include <string>

struct ServerConfig {
    // 0 asks the system for a free port.
    int tcpPort = 7100;
    int wsPort = 7101;
    int httpPort = 7102;
    std::string bindAddress = "0.0.0.0";
    std::string contentDir;
    std::string db;
    size_t maxLinks = 256;

    bool tutorial = true;
    bool helper = true;
    bool needUpdate = false;
    std::string updateUrl;
    bool showChildDataPopup = false;
    std::string localization;

    // False with the reason for a file that cannot be read or parsed.
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
};
