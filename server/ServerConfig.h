#pragma once
// What the reference server listens on, its limits, and the answers it gives to the
// development-switch and content requests. Read from the --config file; every member is optional.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "protocol/OneSignalSettingsView.h"
#include "protocol/PaletteDataView.h"
#include "protocol/PopupInfoView.h"
#include "protocol/PopupView.h"

namespace server {

struct ServerConfig {
    // 0 asks the system for a free port.
    int tcpPort = 7100;
    int wsPort = 7101;
    int httpPort = 7102;
    std::string bindAddress = "0.0.0.0";
    std::string contentDir;
    std::string db;
    // Protocol links (TCP and WebSocket together), and HTTP connections apart from them.
    size_t maxLinks = 256;
    // Connections from one remote address, protocol links and HTTP connections together.
    size_t maxLinksPerAddress = 32;
    // Protocol links that have not logged in yet, WebSocket handshakes included. When this or
    // maxLinks is reached, the link waiting longest to log in is closed to make room.
    size_t maxUnauthenticatedLinks = 64;
    // A protocol link that has not logged in by then is closed; an HTTP request must have
    // arrived whole by then, else it is answered 408.
    int loginTimeoutMs = 10000;
    // All frames being read and all answers waiting to be written, over every link. A link
    // that would need more than what remains is closed.
    size_t maxBytesInFlight = 268435456;
    // Usage records in one message; a message with more is refused whole.
    size_t maxUsageRecords = 1000;

    // A link that receives nothing, keep-alives included, for this long is closed; the client
    // gives up after the same time.
    int silenceTimeoutMs = 62000;
    // A link that has written nothing for longer than this gets a keep-alive: the empty frame on
    // TCP, a ping on WebSocket.
    int keepAliveMs = 1000;
    // Bodies must be shorter than 2^24 bytes, so the default is the most a TCP header announces.
    size_t maxBodyBytes = 16777215;

    // Open support requests one device may have; another is refused until one is closed.
    size_t maxOpenTickets = 3;
    // The support team's key to the ticket routes (Authorization: Bearer TOKEN); without one the
    // routes answer 403 to everyone. Never logged.
    std::string supportToken;
    // The ticket routes answer only this machine unless this is set.
    bool supportRemoteAccess = false;

    bool tutorial = true;
    bool helper = true;
    bool needUpdate = false;
    std::string updateUrl;
    bool showChildDataPopup = false;
    std::string localization;

    // Where the game downloads bundles from, ending with "/"; empty for this server's own HTTP
    // listener on 127.0.0.1.
    std::string bundleBaseUrl;
    // None answers with the content folder's PaletteData.json.
    std::optional<protocol::PaletteDataView> paletteData;
    protocol::OneSignalSettingsView oneSignalSettings;
    std::vector<protocol::PopupInfoView> popupInfo;
    std::vector<protocol::PopupView> popupInstances;

    // False with the reason for a file that cannot be read or parsed, or a member of the wrong
    // type; an answer member must also read whole as the game's type for it.
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
    // False with the reason for a value the server cannot run with.
    [[nodiscard]] bool Validate(std::string& error) const;
};

}  // namespace server
