#pragma once
// Protocol links over the TCP framing: one accepted socket becomes one link.

#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

#include <boost/asio/ip/tcp.hpp>

#include "server/NetworkContext.h"

namespace server {

class TcpLink {
public:
    // The socket's executor must be a strand of its own.
    static void Accept(boost::asio::ip::tcp::socket socket, NetworkContext& context);
};

}  // namespace server
