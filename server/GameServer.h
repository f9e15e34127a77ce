#pragma once
// The reference game server: the protocol over TCP framing and WebSocket, and HTTP, on its own
// threads. The game embeds it on loopback ports; colorbook-server runs it as a program.

#include <cstddef>
#include <memory>
#include <string>

#include "server/ServerConfig.h"

namespace server {

class CommandTable;
class ContentCatalogue;
class HttpRouter;
class LinkProtocol;
class NetworkServer;
class StatsStore;
class TicketStore;

class GameServer {
public:
    explicit GameServer(ServerConfig config);
    // Stops.
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the statistics and support database (in memory when the config names none), binds all
    // listeners and starts the network threads; false with the reason otherwise.
    [[nodiscard]] bool Start(std::string& error);
    // Closes the listeners and every link, joins the threads and closes the database;
    // idempotent.
    void Stop();

    // The bound ports, once started; the system's choice where the config asked for 0.
    int tcpPort() const;
    int wsPort() const;
    int httpPort() const;
    // Protocol links (TCP and WebSocket) open now.
    size_t openLinks() const;
    // Bytes of frames being read and answers waiting to be written, over every link.
    size_t bytesInFlight() const;

    const ServerConfig& config() const { return config_; }

private:
    const ServerConfig config_;
    // Before the handlers, which keep a reference to them.
    std::unique_ptr<const ContentCatalogue> catalogue_;
    std::unique_ptr<StatsStore> stats_;
    std::unique_ptr<TicketStore> tickets_;
    std::unique_ptr<CommandTable> commands_;
    std::unique_ptr<LinkProtocol> protocol_;
    std::unique_ptr<HttpRouter> router_;
    std::unique_ptr<NetworkServer> network_;
};

}  // namespace server
