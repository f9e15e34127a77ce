/*
 * Runs one accepted socket as a link: it reads segments, feeds them to the framing and delivers
 * each complete body through AsioLink. Reading is a chain in which OnRead starts the next read, so
 * one read at most is pending from it and buffer_ is not overwritten while bodies still point into
 * it. The chain ends at the first read error, which finishes the link.
 */
#include "server/TcpLink.h"

#include <array>
#include <boost/asio/write.hpp>

#include "engine/core/Log.h"
#include "server/AsioLink.h"
#include "server/PeerAddress.h"
#include "server/TcpFraming.h"

namespace server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// A header announcing length 0, which Feed skips on the other side.
constexpr char kKeepAlive[TcpFraming::kHeaderSize] = {0, 0, 0};

class TcpSession final : public AsioLink {
public:
    // The base is initialised before the members, so it reads executor and peer address before the
    // socket is moved away.
    TcpSession(tcp::socket socket, NetworkContext& context, int id)
        : AsioLink(socket.get_executor(), context, id, "tcp", PeerAddress::Of(socket)),
          socket_(std::move(socket)),
          framing_(context.config.maxBodyBytes, context.budget) {
        boost::system::error_code ignored;
        // Answers are small and should not wait for more to send.
        socket_.set_option(tcp::no_delay(true), ignored);
    }

private:
    // Handlers hold this pointer so that the session outlives its pending read. It needs an owning
    // shared_ptr, which Accept creates.
    std::shared_ptr<TcpSession> Self() {
        return std::static_pointer_cast<TcpSession>(shared_from_this());
    }

    void ReadNext() override {
        socket_.async_read_some(asio::buffer(buffer_),
                                [self = Self()](boost::system::error_code error, size_t size) {
                                    self->OnRead(error, size);
                                });
    }

    void OnRead(boost::system::error_code error, size_t size) {
        if (error) {
            // End of stream, cancellation and reset are ordinary ends of a link and aren't logged,
            // nor is an error while closing.
            if (error != asio::error::eof && error != asio::error::operation_aborted &&
                error != asio::error::connection_reset && !closing()) {
                engine::Log::Info(name() + ": " + error.message());
            }
            // Returns the budget's bytes now; the session itself may live on while others hold it.
            framing_.Release();
            Finish();
            return;
        }
        Received();
        // While closing, what still arrives is read and dropped, so the peer sees an orderly end.
        if (!closing()) {
            // Capturing a bare this is enough, as Feed calls the handler before it returns.
            const TcpFraming::Result result = framing_.Feed(
                {buffer_.data(), size}, [this](std::string_view body) { return Deliver(body); });
            if (result == TcpFraming::Result::TOO_LARGE) {
                Fail("a frame announces " + std::to_string(framing_.announced()) +
                     " bytes, more than the limit of " +
                     std::to_string(context().config.maxBodyBytes));
            } else if (result == TcpFraming::Result::OVER_BUDGET) {
                Fail("a frame of " + std::to_string(framing_.announced()) +
                     " bytes would need more than the memory budget has left");
            }
        }
        ReadNext();
    }

    std::optional<std::string> Frame(std::string body) const override {
        return TcpFraming::Encode(body);
    }

    void Write(const Outgoing& item, WriteDone done) override {
        // Asio doesn't copy the bytes, so the item must stay alive and unchanged until done is
        // called.
        const asio::const_buffer bytes =
            item.keepAlive ? asio::buffer(kKeepAlive) : asio::buffer(item.bytes);
        asio::async_write(
            socket_, bytes,
            [done = std::move(done)](boost::system::error_code error, size_t) { done(error); });
    }

    void Shutdown() override {
        boost::system::error_code ignored;
        // Closes only the sending side, so reading goes on until the peer ends too.
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
    }

    void CloseSocket() override {
        boost::system::error_code ignored;
        // A pending read completes with operation_aborted, and OnRead then finishes the link.
        socket_.close(ignored);
    }

    tcp::socket socket_;
    TcpFraming framing_;
    std::array<char, 16384> buffer_;
};

}  // namespace

void TcpLink::Accept(tcp::socket socket, NetworkContext& context) {
    const int id = context.links.NextId();
    AsioLink::Admit(std::make_shared<TcpSession>(std::move(socket), context, id));
}

}  // namespace server
