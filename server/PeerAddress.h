#pragma once
// The remote address of an accepted socket as the limits per address count it.

#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

#include <boost/asio/ip/tcp.hpp>
#include <string>

namespace server {

class PeerAddress {
public:
    // Empty for a socket whose peer is gone already; such sockets count as one address.
    static std::string Of(const boost::asio::ip::tcp::socket& socket);
};

}  // namespace server
