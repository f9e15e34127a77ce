/*
 * Runs the TCP, WebSocket and HTTP listeners on one io_context shared by a small group of threads.
 * An accepted socket goes to the accept function of its kind together with the shared
 * NetworkContext. Start binds every port before it begins to accept, and only then creates the
 * threads. Stop closes the listeners, aborts the registered links and sessions, and joins the
 * threads, which end when the io_context has no work left.
 */
#include "server/NetworkServer.h"

#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "server/AddressLimit.h"
#include "server/ByteBudget.h"
#include "server/HttpSession.h"
#include "server/NetworkContext.h"
#include "server/TcpLink.h"
#include "server/WebSocketLink.h"

namespace server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

constexpr int kThreads = 2;
// After a failed accept (out of descriptors, say) the listener pauses instead of spinning.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

using AcceptFunction = void (*)(tcp::socket, NetworkContext&);

// Accepts sockets of one kind in a loop. The acceptor and the retry timer share one strand, so
// accept, retry and close handlers never overlap. These handlers hold a bare this, so the listener
// must outlive them; Stop joins the threads before Impl is destroyed.
class Listener {
public:
    Listener(asio::io_context& io, NetworkContext& context, std::string kind, AcceptFunction accept)
        : io_(io),
          context_(context),
          kind_(std::move(kind)),
          accept_(accept),
          acceptor_(asio::make_strand(io)),
          retry_(acceptor_.get_executor()) {}

    // Each step runs only while the ones before it succeeded, so failure still holds the first
    // error when the message is built.
    bool Bind(const asio::ip::address& address, int port, std::string& error) {
        boost::system::error_code failure;
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
        acceptor_.open(endpoint.protocol(), failure);
        if (!failure) {
            // On POSIX systems this lets a restarted server take its port again while connections
            // of the last run linger in TIME_WAIT.
            acceptor_.set_option(tcp::acceptor::reuse_address(true), failure);
        }
        if (!failure) {
            acceptor_.bind(endpoint, failure);
        }
        if (!failure) {
            acceptor_.listen(asio::socket_base::max_listen_connections, failure);
        }
        if (failure) {
            error = "cannot listen for " + kind_ + " on " + address.to_string() + " port " +
                    std::to_string(port) + ": " + failure.message();
            return false;
        }
        // For port 0 the system has picked a free port, so the real number is read back from the
        // socket.
        port_ = acceptor_.local_endpoint(failure).port();
        return true;
    }

    void AcceptNext() {
        acceptor_.async_accept(
            asio::make_strand(io_), [this](boost::system::error_code error, tcp::socket socket) {
                // An accept may have finished just before Close ran, and its handler then arrives
                // without operation_aborted. Asking the acceptor as well ends the loop in that
                // case too; the socket is closed when it goes out of scope.
                if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
                    return;
                }
                if (error) {
                    engine::Log::Warning(kind_ + " accept failed: " + error.message());
                    retry_.expires_after(kAcceptRetry);
                    retry_.async_wait([this](boost::system::error_code waited) {
                        // An error here means that Close cancelled the timer, so the loop must not
                        // start again.
                        if (!waited) {
                            AcceptNext();
                        }
                    });
                    return;
                }
                accept_(std::move(socket), context_);
                AcceptNext();
            });
    }

    // Called from outside the strand, so the work is posted to it rather than touching the
    // acceptor while one of its handlers may be running. The listener can therefore still accept
    // for a moment after this returns.
    void Close() {
        asio::post(acceptor_.get_executor(), [this] {
            boost::system::error_code ignored;
            acceptor_.close(ignored);
            retry_.cancel();
        });
    }

    int port() const { return port_; }

private:
    asio::io_context& io_;
    NetworkContext& context_;
    const std::string kind_;
    const AcceptFunction accept_;
    tcp::acceptor acceptor_;
    asio::steady_timer retry_;
    // Set in Bind, before the threads exist, so port() can read it without a lock.
    int port_ = 0;
};

// A handler that throws must not take the thread, and with it half the server, down.
void Run(asio::io_context& io) {
    // run() returns normally once the context is out of work. After an exception it may simply be
    // called again, and the loop goes on with the remaining handlers.
    for (;;) {
        try {
            io.run();
            return;
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("server thread: ") + e.what());
        }
    }
}

}  // namespace

// Members are built in the order of their declaration, whatever the initialiser list says. The
// context refers to the registries and the budget, and the listeners use io and the context, so
// each must stay below what it is built from.
struct NetworkServer::Impl {
    Impl(const ServerConfig& config, const LinkProtocol& protocol, const HttpRouter& router)
        : config(config),
          addresses(config.maxLinksPerAddress),
          budget(config.maxBytesInFlight),
          links(config.maxLinks, config.maxUnauthenticatedLinks, addresses),
          // An HTTP connection is pending while it waits for a request, so any of them may
          // make room.
          httpSessions(config.maxLinks, config.maxLinks, addresses),
          context{config, protocol, router, links, httpSessions, budget},
          tcp(io, context, "tcp", &TcpLink::Accept),
          ws(io, context, "ws", &WebSocketLink::Accept),
          http(io, context, "http", &HttpSession::Accept) {}

    const ServerConfig& config;
    // Before the io context: links still held by its handlers hand their bytes back when it
    // destroys them.
    AddressLimit addresses;
    ByteBudget budget;
    asio::io_context io{kThreads};
    // Both registries draw on the same address limit, so the links and HTTP sessions of one
    // address count together, while each registry has its own maxLinks.
    LinkRegistry links;
    LinkRegistry httpSessions;
    NetworkContext context;
    Listener tcp;
    Listener ws;
    Listener http;
    // Keeps run() from returning while the server is up but idle. Until Stop resets it, the
    // threads cannot end.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::vector<std::thread> threads;
    bool started = false;
    bool stopped = false;
};

NetworkServer::NetworkServer(const ServerConfig& config, const LinkProtocol& protocol,
                             const HttpRouter& router)
    : impl_(std::make_unique<Impl>(config, protocol, router)) {}

NetworkServer::~NetworkServer() {
    Stop();
}

// started is set only after all three ports are bound. When a port is taken, Start fails with no
// thread running, and Stop then has nothing to do.
bool NetworkServer::Start(std::string& error) {
    if (impl_->started) {
        error = "the server was started already";
        return false;
    }
    if (!impl_->config.Validate(error)) {
        return false;
    }
    boost::system::error_code failure;
    const asio::ip::address address = asio::ip::make_address(impl_->config.bindAddress, failure);
    if (failure) {
        error = "bad bind address " + impl_->config.bindAddress;
        return false;
    }
    if (!impl_->tcp.Bind(address, impl_->config.tcpPort, error) ||
        !impl_->ws.Bind(address, impl_->config.wsPort, error) ||
        !impl_->http.Bind(address, impl_->config.httpPort, error)) {
        return false;
    }
    impl_->started = true;
    impl_->tcp.AcceptNext();
    impl_->ws.AcceptNext();
    impl_->http.AcceptNext();
    impl_->work.emplace(impl_->io.get_executor());
    for (int i = 0; i < kThreads; ++i) {
        impl_->threads.emplace_back([this] { Run(impl_->io); });
    }
    return true;
}

// Does nothing before a successful Start or on a second call, so the destructor can follow an
// explicit Stop. From a handler it would join the very thread it runs on.
void NetworkServer::Stop() {
    if (!impl_->started || impl_->stopped) {
        return;
    }
    impl_->stopped = true;
    impl_->tcp.Close();
    impl_->ws.Close();
    impl_->http.Close();
    // AbortAll also makes the registry refuse newcomers, so a socket accepted before the posted
    // Close takes effect gets STOPPING from Add.
    impl_->links.AbortAll();
    impl_->httpSessions.AbortAll();
    // The threads return once the last link has finished.
    impl_->work.reset();
    for (std::thread& thread : impl_->threads) {
        thread.join();
    }
}

int NetworkServer::tcpPort() const {
    return impl_->tcp.port();
}

int NetworkServer::wsPort() const {
    return impl_->ws.port();
}

int NetworkServer::httpPort() const {
    return impl_->http.port();
}

size_t NetworkServer::openLinks() const {
    return impl_->links.size();
}

size_t NetworkServer::bytesInFlight() const {
    return impl_->budget.used();
}

}  // namespace server
