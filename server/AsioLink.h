#pragma once
// The transport-independent half of a protocol link on a socket: its strand, the silence limit,
// the write queue with keep-alives while idle, and the orderly close. TcpLink and WebSocketLink
// supply the reading and the writing.

#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/NetworkContext.h"
#include "server/ServerLink.h"

namespace server {

class AsioLink : public ServerLink, public std::enable_shared_from_this<AsioLink> {
public:
    // Registers the new link and runs it, or closes it when a cap is reached or the server is
    // stopping.
    static void Admit(const std::shared_ptr<AsioLink>& link);
    ~AsioLink() override;

    void SendBody(std::string body) final;
    void Close() final;
    void Abort() final;

protected:
    using Clock = std::chrono::steady_clock;
    using WriteDone = std::function<void(boost::system::error_code)>;
    struct Outgoing {
        std::string bytes;
        bool keepAlive = false;
    };

    // The executor must be the strand of the link's socket.
    AsioLink(boost::asio::any_io_executor strand, NetworkContext& context, int id,
             std::string transport, std::string address);

    // Transport hooks, all called on the strand. Open runs the handshake, if any, then Opened.
    virtual void Open() { Opened(); }
    // Keeps exactly one read pending until the socket fails; then calls Finish.
    virtual void ReadNext() = 0;
    // How a body goes on the wire; none when it cannot.
    virtual std::optional<std::string> Frame(std::string body) const { return body; }
    virtual void Write(const Outgoing& item, WriteDone done) = 0;
    // Ends an orderly close once everything queued is written.
    virtual void Shutdown() = 0;
    virtual void CloseSocket() = 0;

    // For the transports, on the strand.
    void Opened();
    // Any traffic from the peer, control frames and keep-alives included.
    void Received() { lastReceived_ = Clock::now(); }
    // Hands a body to the protocol; false once the link is closing.
    bool Deliver(std::string_view body);
    // Counts the link as logged in once its state says so: cancels the login deadline and tells
    // the registry, which may then no longer close it to make room.
    void NoteLogin();
    // Logs why the link ends and closes it in order.
    void Fail(std::string_view reason);
    // The read loop has ended: the link is gone.
    void Finish();
    bool closing() const { return closing_; }
    const NetworkContext& context() const { return context_; }

private:
    void Begin();
    void Queue(std::string body);
    void StartWrite();
    void Written(boost::system::error_code error);
    void CloseNow();
    void AbortNow();
    void BeginShutdown();
    void WatchSilence(Clock::time_point at);
    void CheckSilence();
    void WatchIdle(Clock::time_point at);
    void CheckIdle();
    void CheckLogin();
    // Drops every queued answer that no write holds, handing its bytes back to the budget.
    void DropQueue();

    boost::asio::any_io_executor strand_;
    NetworkContext& context_;
    const std::string address_;
    const Clock::duration silenceLimit_;
    const Clock::duration keepAliveInterval_;
    boost::asio::steady_timer silence_;
    boost::asio::steady_timer idle_;
    boost::asio::steady_timer login_;
    Clock::time_point lastReceived_;
    Clock::time_point lastWrite_;
    std::deque<Outgoing> queue_;
    size_t queuedBytes_ = 0;
    bool loggedIn_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool shuttingDown_ = false;
    bool finished_ = false;
};

}  // namespace server
