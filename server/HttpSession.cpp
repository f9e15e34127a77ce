/*
 * Serves HTTP connections one request at a time, each connection being an object that its own
 * pending handlers keep alive. After admission by the registry it loops: Read() waits for a
 * request, OnRead() routes it and builds the answer, Send() and WriteSome() write it, and
 * OnWritten() either reads again or ends. Requests that fail to arrive go through Refuse() and,
 * once answered, Drain(). Every handler runs on the socket's executor, which must be a strand
 * because the members have no lock.
 */
#include "server/HttpSession.h"

#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

#include "engine/core/Log.h"
#include "server/PeerAddress.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;

namespace {

// The routes take no uploads; a larger request is refused by the parser.
constexpr size_t kMostRequestBody = 64 * 1024;
// Beyond this the parser fails with header_limit, which RefusalOf() turns into 431.
constexpr unsigned kMostRequestHeader = 8 * 1024;
// How long a refused request's connection reads on after the answer, so that what the client
// still sends does not reset the connection before it has read the answer.
constexpr auto kLinger = std::chrono::seconds(2);

// The answer for a request that failed to arrive; 0 when the connection just ends.
unsigned RefusalOf(beast::error_code error) {
    if (error == http::error::body_limit) {
        return 413;
    }
    if (error == http::error::header_limit) {
        return 431;
    }
    // Nobody is left to answer when the client closed between requests or in the middle of one, or
    // when the error is not from the HTTP parser at all, such as a reset socket. What remains are
    // parse errors, which become 400.
    if (error == http::error::end_of_stream || error == http::error::partial_message ||
        error.category() != http::make_error_code(http::error::end_of_stream).category()) {
        return 0;
    }
    return 400;
}

class HttpConnection final : public std::enable_shared_from_this<HttpConnection> {
public:
    // The address is taken before the socket is moved into stream_. This relies on address_ being
    // declared ahead of stream_, as members initialise in that order.
    HttpConnection(tcp::socket socket, NetworkContext& context, int id)
        : address_(PeerAddress::Of(socket)),
          stream_(std::move(socket)),
          deadline_(stream_.get_executor()),
          context_(context),
          id_(id) {
        boost::system::error_code error;
        // A peer that has already gone gives an error here instead of an exception, and then
        // counts as not loopback.
        const tcp::endpoint peer = stream_.socket().remote_endpoint(error);
        fromLoopback_ = !error && peer.address().is_loopback();
    }

    void Start() {
        // The registry's callback holds only a weak pointer, so being registered does not keep a
        // finished connection alive. It dispatches to the connection's executor so that Done()
        // does not run alongside its other handlers.
        const std::weak_ptr<HttpConnection> weak = shared_from_this();
        const LinkRegistry::Admitted admitted = context_.httpSessions.Add(id_, address_, [weak] {
            if (const std::shared_ptr<HttpConnection> alive = weak.lock()) {
                asio::dispatch(alive->stream_.get_executor(), [alive] { alive->Done(); });
            }
        });
        if (admitted.admission == LinkRegistry::Admission::ADDED) {
            if (admitted.evicted != 0) {
                engine::Log::Warning("http connection " + std::to_string(admitted.evicted) +
                                     " closed to make room: it waited longest for a request");
            }
            asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
            return;
        }
        if (admitted.admission == LinkRegistry::Admission::FULL) {
            engine::Log::Warning(
                "http connection refused: " + std::to_string(context_.httpSessions.capacity()) +
                " connections are open, the most allowed");
        } else if (admitted.admission == LinkRegistry::Admission::ADDRESS_FULL) {
            engine::Log::Warning("http connection refused: its address has " +
                                 std::to_string(context_.config.maxLinksPerAddress) +
                                 " connections open, the most allowed");
        }
        // A connection that was not added is closed directly: Done() would also remove an id that
        // the registry did not admit.
        asio::dispatch(stream_.get_executor(),
                       [self = shared_from_this()] { self->stream_.close(); });
    }

private:
    // Begins the wait for one request, at the start and again after each answer on a kept
    // connection.
    void Read() {
        if (done_) {
            return;
        }
        // Marks the connection as waiting for a request until OnRead() has a whole one.
        context_.httpSessions.SetPending(id_, true);
        // A parser takes a single message, so each request needs a new one. buffer_ is kept,
        // because it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(kMostRequestBody);
        parser_->header_limit(kMostRequestHeader);
        // The request has a deadline of its own, so that it can still be answered 408; the
        // stream's own time-out would close the socket.
        stream_.expires_never();
        timedOut_ = false;
        deadline_.expires_after(std::chrono::milliseconds(context_.config.loginTimeoutMs));
        // Cancelling the timer also runs this handler, but with an error, which is ignored. On
        // real expiry the flag is set before the read is cancelled, so that OnRead() can tell a
        // time-out from other failures.
        deadline_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) {
                self->timedOut_ = true;
                beast::error_code ignored;
                self->stream_.socket().cancel(ignored);
            }
        });
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code error, size_t) { self->OnRead(error); });
    }

    void OnRead(beast::error_code error) {
        deadline_.cancel();
        if (error) {
            // A connection kept alive that sends nothing more just ends.
            const unsigned refusal = timedOut_ ? (parser_->got_some() ? 408 : 0) : RefusalOf(error);
            if (refusal == 0 || done_) {
                Done();
                return;
            }
            Refuse(refusal);
            return;
        }
        context_.httpSessions.SetPending(id_, false);
        const http::request<http::string_body>& request = parser_->get();
        HttpRequest routed;
        routed.method = std::string(request.method_string());
        std::tie(routed.path, routed.query) = HttpRouter::SplitTarget(
            std::string_view(request.target().data(), request.target().size()));
        routed.fromLoopback = fromLoopback_;
        if (const auto found = request.find(http::field::authorization); found != request.end()) {
            routed.authorization = std::string(found->value());
        }
        routed.body = request.body();
        // The handler runs to its end right here, so a slow one holds up this connection and the
        // network thread it runs on.
        const HttpResponse answer = context_.router.Handle(routed);

        // A client that uses a method the path is not served with is not one to keep.
        keepAlive_ = request.keep_alive() && answer.status != 405;
        headOnly_ = request.method() == http::verb::head;
        http::response_header<> header;
        header.version(request.version());
        header.result(static_cast<unsigned>(answer.status));
        if (!answer.contentType.empty()) {
            header.set(http::field::content_type, answer.contentType);
        }
        if (!answer.allow.empty()) {
            header.set(http::field::allow, answer.allow);
        }
        if (!answer.file.empty()) {
            http::file_body::value_type file;
            beast::error_code openError;
            // The file is opened before anything is sent, so a missing one can still become a 404.
            // The header is moved away only on success and is therefore still usable below.
            file.open(answer.file.c_str(), beast::file_mode::scan, openError);
            if (!openError) {
                fileResponse_ = http::response<http::file_body>(std::move(header), std::move(file));
                Send(fileResponse_);
                return;
            }
            engine::Log::Warning("http " + routed.path + ": " + openError.message());
            header.result(http::status::not_found);
            header.set(http::field::content_type, "text/plain");
            response_ = http::response<http::string_body>(std::move(header), "not found\n");
        } else {
            response_ = http::response<http::string_body>(std::move(header), answer.body);
        }
        Send(response_);
    }

    // Answers a request that did not arrive as it should, then closes.
    void Refuse(unsigned status) {
        engine::Log::Warning("http connection " + std::to_string(id_) + ": request refused with " +
                             std::to_string(status));
        keepAlive_ = false;
        // May still be set from an earlier HEAD on this connection, which would leave out the
        // refusal's body.
        headOnly_ = false;
        refused_ = true;
        http::response_header<> header;
        // The version is fixed because the request may have failed before its own was parsed.
        header.version(11);
        header.result(status);
        header.set(http::field::content_type, "text/plain");
        // The body is the standard reason phrase, "Bad Request" and a line break for 400.
        response_ = http::response<http::string_body>(
            std::move(header), std::string(http::obsolete_reason(header.result())) + "\n");
        Send(response_);
    }

    // The answer to HEAD keeps the headers, Content-Length included, and leaves out the body.
    template <class Body>
    void Send(http::response<Body>& response) {
        response.keep_alive(keepAlive_);
        // Sets Content-Length from the body, so it must come before the header is copied for HEAD:
        // the empty body would not know the length.
        response.prepare_payload();
        if (headOnly_) {
            headResponse_ = http::response<http::empty_body>(response.base());
            Write(headResponse_);
        } else {
            Write(response);
        }
    }

    template <class Body>
    void Write(http::response<Body>& response) {
        // The serializer refers to the response without copying it, so the response has to be a
        // member that outlives the asynchronous write, not a local of the caller.
        serializer_.emplace<http::response_serializer<Body>>(response);
        WriteSome<Body>();
    }

    // Piece by piece, so that the silence time-out counts from the last progress: a large file
    // to a slow client may take longer than that as a whole.
    template <class Body>
    void WriteSome() {
        // The reference stays good across the write because serializer_ is replaced only in
        // OnWritten(), after the last piece, or by the next answer.
        auto& serializer = std::get<http::response_serializer<Body>>(serializer_);
        // Renewed for each piece: with a limit of 30 seconds, a download of ten minutes goes
        // through as long as no single piece takes longer than 30.
        stream_.expires_after(std::chrono::milliseconds(context_.config.silenceTimeoutMs));
        http::async_write_some(
            stream_, serializer,
            [self = shared_from_this(), &serializer](beast::error_code error, size_t) {
                if (!error && !serializer.is_done()) {
                    self->WriteSome<Body>();
                    return;
                }
                self->OnWritten(error);
            });
    }

    void OnWritten(beast::error_code error) {
        // The serializer is dropped before the response it refers to. Clearing fileResponse_ also
        // closes the file, which would otherwise stay open while the connection waits for its next
        // request.
        serializer_.emplace<std::monostate>();
        fileResponse_ = {};
        if (error || !keepAlive_) {
            beast::error_code ignored;
            // Ends only the sending side: the client sees the end of the answer, while Drain() can
            // still receive.
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            if (!error && refused_) {
                // Set once and not renewed by Drain(), so a client that keeps sending cannot
                // stretch the linger time.
                stream_.expires_after(kLinger);
                Drain();
                return;
            }
            Done();
            return;
        }
        Read();
    }

    // Reads and drops whatever still comes until the client closes or the linger time is over.
    void Drain() {
        stream_.async_read_some(asio::buffer(drain_),
                                [self = shared_from_this()](beast::error_code error, size_t) {
                                    if (error || self->done_) {
                                        self->Done();
                                        return;
                                    }
                                    self->Drain();
                                });
    }

    // Ends the connection and gives its place in the registry back. Eviction, a failed read and a
    // finished write can all lead here, so done_ makes later calls do nothing. Closing the stream
    // makes pending operations complete with an error, and the object is freed when the last
    // handler holding it is gone.
    void Done() {
        if (done_) {
            return;
        }
        done_ = true;
        deadline_.cancel();
        stream_.close();
        context_.httpSessions.Remove(id_);
    }

    const std::string address_;
    beast::tcp_stream stream_;
    asio::steady_timer deadline_;
    NetworkContext& context_;
    const int id_;
    bool fromLoopback_ = false;
    bool done_ = false;
    bool timedOut_ = false;
    bool refused_ = false;
    // Target for bytes that Drain() throws away; its content is not read.
    std::array<char, 4096> drain_;
    beast::flat_buffer buffer_;
    // Empty until the first Read(), then replaced for each request.
    std::optional<http::request_parser<http::string_body>> parser_;
    bool keepAlive_ = false;
    bool headOnly_ = false;
    http::response<http::string_body> response_;
    http::response<http::file_body> fileResponse_;
    http::response<http::empty_body> headResponse_;
    // Refers to one of the responses above while it is written.
    std::variant<std::monostate, http::response_serializer<http::string_body>,
                 http::response_serializer<http::file_body>,
                 http::response_serializer<http::empty_body>>
        serializer_;
};

}  // namespace

// The shared pointer must exist before Start(), which calls shared_from_this(). After this
// returns, the handlers started there own the connection.
void HttpSession::Accept(tcp::socket socket, NetworkContext& context) {
    const int id = context.httpSessions.NextId();
    std::make_shared<HttpConnection>(std::move(socket), context, id)->Start();
}

}  // namespace server
