#pragma once
// Connections to the server's HTTP port: requests are answered through the router, several per
// connection when the client keeps it alive.

#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

#include <boost/asio/ip/tcp.hpp>

#include "server/NetworkContext.h"

namespace server {

class HttpSession {
public:
    // The socket's executor must be a strand of its own.
    static void Accept(boost::asio::ip::tcp::socket socket, NetworkContext& context);
};

}  // namespace server
