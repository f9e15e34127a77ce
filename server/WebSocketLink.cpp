#include "server/WebSocketLink.h"

#include <algorithm>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>

#include "engine/core/Log.h"
#include "server/AsioLink.h"
#include "server/PeerAddress.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;

namespace {

constexpr size_t kReadChunk = 16384;
// A buffer larger than this goes back once its message is delivered.
constexpr size_t kKeptBuffer = 64 * 1024;

// The first chunk is the link's own, as the TCP link's read buffer is; the budget pays for the
// rest of a message.
size_t Paid(size_t capacity) {
    return capacity > kReadChunk ? capacity - kReadChunk : 0;
}

class WebSocketSession final : public AsioLink {
public:
    WebSocketSession(tcp::socket socket, NetworkContext& context, int id)
        : AsioLink(socket.get_executor(), context, id, "ws", PeerAddress::Of(socket)),
          ws_(std::move(socket)) {}
    ~WebSocketSession() override { FreeBuffer(); }

private:
    std::shared_ptr<WebSocketSession> Self() {
        return std::static_pointer_cast<WebSocketSession>(shared_from_this());
    }

    void Open() override {
        websocket::stream_base::timeout timeout;
        // Bounds the opening and the closing handshakes; silence is watched by the link itself.
        timeout.handshake_timeout = std::chrono::milliseconds(context().config.silenceTimeoutMs);
        // Beast's own idle timer and pings are off, so that they do not compete with the link's
        // watch over silence.
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        ws_.set_option(timeout);
        // A longer message makes the read fail with message_too_big, which OnRead reports by name.
        ws_.read_message_max(context().config.maxBodyBytes);
        // Sets the type of the messages sent; what arrives is checked in OnRead.
        ws_.binary(true);
        // The stream belongs to this link, so the callback cannot outlive it.
        ws_.control_callback([this](websocket::frame_type, beast::string_view) { Received(); });
        // The captured pointer keeps the session alive until the handshake ends either way.
        ws_.async_accept([self = Self()](beast::error_code error) {
            if (error) {
                engine::Log::Info(self->name() + ": handshake failed: " + error.message());
                self->Finish();
                return;
            }
            self->Opened();
        });
    }

    void ReadNext() override {
        // While closing, what arrives is dropped chunk by chunk and needs no more room.
        if (!closing() && !Reserve()) {
            FreeBuffer();
            Fail("a message would need more than the memory budget has left");
        }
        ws_.async_read_some(buffer_, kReadChunk, [self = Self()](beast::error_code error, size_t) {
            self->OnRead(error);
        });
    }

    void OnRead(beast::error_code error) {
        if (error) {
            if (error == websocket::error::message_too_big) {
                engine::Log::Warning(name() + ": a message is larger than the limit of " +
                                     std::to_string(context().config.maxBodyBytes) +
                                     " bytes, closing the link");
            } else if (error != websocket::error::closed && error != asio::error::eof &&
                       error != asio::error::operation_aborted && !closing()) {
                engine::Log::Info(name() + ": " + error.message());
            }
            FreeBuffer();
            Finish();
            return;
        }
        Received();
        if (closing()) {
            Empty();
        } else if (ws_.got_text()) {
            Empty();
            Fail("a text message arrived");
        } else if (ws_.is_message_done()) {
            const auto data = buffer_.data();
            Deliver({static_cast<const char*>(data.data()), data.size()});
            Empty();
        }
        ReadNext();
    }

    // Room for the next chunk of the message; false when the budget cannot pay for it. The
    // buffer grows only here, so the stream never allocates behind the budget's back.
    bool Reserve() {
        const size_t capacity = buffer_.capacity();
        if (capacity - buffer_.size() >= kReadChunk) {
            return true;
        }
        const size_t wanted =
            std::max(std::min(2 * capacity, context().config.maxBodyBytes + kReadChunk),
                     buffer_.size() + kReadChunk);
        if (!context().budget.Take(Paid(wanted) - Paid(capacity), Paid(capacity))) {
            return false;
        }
        buffer_.reserve(wanted);
        return true;
    }

    void Empty() {
        buffer_.clear();
        if (buffer_.capacity() > kKeptBuffer) {
            FreeBuffer();
        }
    }

    void FreeBuffer() {
        context().budget.Give(Paid(buffer_.capacity()));
        buffer_.clear();
        buffer_.shrink_to_fit();
    }

    void Write(const Outgoing& item, WriteDone done) override {
        if (item.keepAlive) {
            ws_.async_ping({}, std::move(done));
            return;
        }
        // The bytes are not copied, so the item must live until done is called. The lambda drops
        // the size that done does not take.
        ws_.async_write(asio::buffer(item.bytes),
                        [done = std::move(done)](beast::error_code error, size_t) { done(error); });
    }

    void Shutdown() override {
        // The socket is closed whatever the result of the closing handshake.
        ws_.async_close(websocket::close_code::policy_error,
                        [self = Self()](beast::error_code) { self->CloseSocket(); });
    }

    void CloseSocket() override {
        beast::error_code ignored;
        // Closes the TCP socket below the WebSocket layer, without a close frame.
        beast::get_lowest_layer(ws_).close(ignored);
    }

    websocket::stream<tcp::socket> ws_;
    beast::flat_buffer buffer_;
};

}  // namespace

void WebSocketLink::Accept(tcp::socket socket, NetworkContext& context) {
    const int id = context.links.NextId();
    AsioLink::Admit(std::make_shared<WebSocketSession>(std::move(socket), context, id));
}

}  // namespace server
