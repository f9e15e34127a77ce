#pragma once
// Protocol links over WebSocket: one binary message is one body; a text message ends the link.

#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

#include <boost/asio/ip/tcp.hpp>

#include "server/NetworkContext.h"

namespace server {

class WebSocketLink {
public:
    // The socket's executor must be a strand of its own. The handshake comes first.
    static void Accept(boost::asio::ip::tcp::socket socket, NetworkContext& context);
};

}  // namespace server
