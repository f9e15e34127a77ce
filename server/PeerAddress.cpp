/*
 * Gives a socket's remote address as text without the port, so connections from one host compare
 * equal.
 */
#include "server/PeerAddress.h"

namespace server {

std::string PeerAddress::Of(const boost::asio::ip::tcp::socket& socket) {
    boost::system::error_code error;
    const boost::asio::ip::tcp::endpoint peer = socket.remote_endpoint(error);
    return error ? std::string() : peer.address().to_string();
}

}  // namespace server
