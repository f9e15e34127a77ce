#pragma once
// The sockets of the server: the TCP, WebSocket and HTTP listeners and the threads that run
// them. Everything it knows of the protocol comes in through LinkProtocol and HttpRouter.

#include <cstddef>
#include <memory>
#include <string>

#include "server/HttpRouter.h"
#include "server/LinkProtocol.h"
#include "server/ServerConfig.h"

namespace server {

class NetworkServer {
public:
    // The three arguments must outlive the server.
    NetworkServer(const ServerConfig& config, const LinkProtocol& protocol,
                  const HttpRouter& router);
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    // Binds every listener and starts the threads; false with the reason otherwise. Once only.
    [[nodiscard]] bool Start(std::string& error);
    // Closes the listeners and every link, then joins the threads. Not from a handler.
    void Stop();

    int tcpPort() const;
    int wsPort() const;
    int httpPort() const;
    size_t openLinks() const;
    // Taken from the memory budget now by frames being read and answers waiting to be written.
    size_t bytesInFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
