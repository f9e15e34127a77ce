/*
 * Runs the client side of a WebSocket connection over plain TCP, with one network thread per
 * opened client. The caller's methods post work to an io_context run by that thread, where the
 * connection goes through Start, a name lookup if needed, Connect, Upgrade and OnOpened; after
 * that reads, writes, pings and a silence timer take turns as handlers. Events go back through a
 * locked queue, which Poll empties by running the callbacks on its caller's thread. A started
 * connection ends in Finish, which queues one last ERROR or CLOSE. The atomic state is shared by
 * both sides, while flags such as finished_ belong to the network thread.
 */
#include "engine/net/WebSocketClient.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace engine {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Beast fails the read of an incoming message above this size, which ends the connection.
constexpr std::size_t kMaxMessageBytes = 16 * 1024 * 1024;
constexpr std::size_t kReadChunkBytes = 64 * 1024;

struct Address {
    std::string host;  // without IPv6 brackets, as the resolver wants it
    std::string port;
    std::string authority;  // host and port as written, for the Host header
    std::string target;
};

std::optional<Address> ParseUrl(std::string_view url) {
    constexpr std::string_view kScheme = "ws://";
    if (url.substr(0, kScheme.size()) != kScheme) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(kScheme.size());
    size_t slash = rest.find('/');
    Address address;
    // Without a slash the target is "/", and the substr below, given npos, takes the whole rest as
    // the authority.
    address.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    std::string_view authority = rest.substr(0, slash);
    address.authority = std::string(authority);
    std::string_view port;
    if (authority.starts_with('[')) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        address.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        // After the closing bracket only a port may follow: "[::1]x" is refused.
        if (!after.empty() && !after.starts_with(':')) {
            return std::nullopt;
        }
        port = after.empty() ? std::string_view() : after.substr(1);
    } else {
        size_t colon = authority.find(':');
        address.host = std::string(authority.substr(0, colon));
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
    }
    if (address.host.empty()) {
        return std::nullopt;
    }
    // Covers both a missing port and a bare colon, as in "host:".
    if (port.empty()) {
        address.port = "80";
        return address;
    }
    int number = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The number must use up the whole text and lie in range: "80a" stops at the letter, "70000"
    // is too large, and a value too big for int comes back as an error.
    if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
        return std::nullopt;
    }
    address.port = std::string(port);
    return address;
}

// The text holds the message bytes, the error or the close reason, depending on the kind; the code
// has a meaning for CLOSE alone.
struct Notification {
    enum class Kind { OPEN, MESSAGE, ERROR, CLOSE };
    Kind kind = Kind::OPEN;
    std::string text;
    int code = 0;
};

// The system resolver cannot be interrupted, so a name lookup runs on a detached thread that
// posts its result only while the client still exists; the client never waits for it.
struct ResolveMailbox {
    std::mutex mutex;
    bool cancelled = false;
};

}  // namespace

class WebSocketClient::Impl {
public:
    Impl(std::string url, Settings settings) : url_(std::move(url)), settings_(settings) {}

    ~Impl() {
        // Stopping and joining first means that no handler runs while members are destroyed. A
        // lookup thread may still be out: under the mailbox lock it has either posted already,
        // while io_ exists, or will see the flag and leave the client alone. The last reference
        // must not be dropped on the network thread, which cannot join itself.
        io_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
        std::lock_guard lock(resolveMailbox_->mutex);
        resolveMailbox_->cancelled = true;
    }

    void Open() {
        // A client opens once; later calls do nothing, even after a failure.
        if (opened_.exchange(true)) {
            return;
        }
        std::optional<Address> address = ParseUrl(url_);
        if (!address) {
            // No thread has been started and the state stays CLOSED; the error reaches the caller
            // through Poll with no CLOSE after it.
            Push({Notification::Kind::ERROR, "Invalid WebSocket address: " + url_, 0});
            return;
        }
        address_ = std::move(*address);
        // Set before the thread starts, so that a Close right after Open finds a state it can move
        // on from.
        state_ = State::CONNECTING;
        net::post(io_, [this] { Start(); });
        thread_ = std::thread([this] { io_.run(); });
    }

    // True means that the message was queued, not that it was sent. The bytes are copied because
    // the view may be gone by the time the handler runs.
    bool Send(std::string_view bytes) {
        if (state_ != State::OPEN) {
            return false;
        }
        net::post(io_, [this, message = std::string(bytes)]() mutable {
            // Checked again on the network thread, since the connection may have ended or sent its
            // close frame after the state was read.
            if (finished_ || closeSent_) {
                return;
            }
            outgoing_.push_back(std::move(message));
            WriteNext();
        });
        return true;
    }

    void Close() {
        State current = state_;
        while (current == State::CONNECTING || current == State::OPEN) {
            // A failed exchange reloads current: if the network thread has just moved CONNECTING
            // to OPEN, the loop tries again from OPEN, and if it is CLOSED the loop ends. One call
            // wins, so StartClose is posted once.
            if (state_.compare_exchange_weak(current, State::CLOSING)) {
                net::post(io_, [this] { StartClose(); });
                return;
            }
        }
    }

    State state() const { return state_; }

    std::deque<Notification> TakeNotifications() {
        std::lock_guard lock(mutex_);
        // Empties the queue in one step, so callbacks run without the lock and the network thread
        // can go on pushing.
        return std::exchange(pending_, {});
    }

private:
    void Push(Notification notification) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(notification));
    }

    // Everything below runs on the network thread.

    void Start() {
        // One timer covers the lookup, the connection and the handshake together; zero or less
        // means no limit. The finished_ check is for a handler that was already queued when the
        // timer was cancelled.
        if (settings_.connectTimeoutMs > 0) {
            connectTimer_.expires_after(std::chrono::milliseconds(settings_.connectTimeoutMs));
            connectTimer_.async_wait([this](beast::error_code error) {
                if (!error && !finished_) {
                    FinishWithError("Connecting to " + url_ + " timed out after " +
                                    std::to_string(settings_.connectTimeoutMs) + " ms");
                }
            });
        }
        beast::error_code error;
        // A numeric address needs no lookup thread. ParseUrl has already checked the port, so the
        // conversion below cannot fail.
        net::ip::address numeric = net::ip::make_address(address_.host, error);
        if (!error) {
            uint16_t port = static_cast<uint16_t>(std::stoi(address_.port));
            Connect({tcp::endpoint(numeric, port)});
            return;
        }
        Resolve();
    }

    void Resolve() {
        // The thread works on copies and its own io_context; the captured this is used only in the
        // posted handler, which runs on the network thread.
        std::thread([this, mailbox = resolveMailbox_, executor = io_.get_executor(),
                     host = address_.host, port = address_.port] {
            net::io_context local;
            tcp::resolver resolver(local);
            beast::error_code error;
            std::vector<tcp::endpoint> endpoints;
            for (const auto& entry : resolver.resolve(host, port, error)) {
                endpoints.push_back(entry.endpoint());
            }
            // Held across the post as well as the check; otherwise the client could be destroyed
            // between the two and its io_context with it.
            std::lock_guard lock(mailbox->mutex);
            if (!mailbox->cancelled) {
                net::post(executor, [this, error, endpoints = std::move(endpoints)] {
                    if (finished_) {
                        return;
                    }
                    if (error) {
                        FinishWithError("Cannot resolve " + address_.host + ": " + error.message());
                        return;
                    }
                    Connect(endpoints);
                });
            }
        }).detach();
    }

    void Connect(const std::vector<tcp::endpoint>& endpoints) {
        if (finished_) {
            return;
        }
        // Tries the endpoints in order until one accepts; the error is reported only when none
        // did.
        net::async_connect(
            ws_.next_layer(), endpoints, [this](beast::error_code error, const tcp::endpoint&) {
                if (finished_) {
                    return;
                }
                if (error) {
                    FinishWithError("Cannot connect to " + url_ + ": " + error.message());
                    return;
                }
                Upgrade();
            });
    }

    void Upgrade() {
        beast::error_code ignored;
        // Small messages go out at once rather than being held back to be merged; a failure here
        // costs speed alone, so it is ignored.
        ws_.next_layer().set_option(tcp::no_delay(true), ignored);
        ws_.read_message_max(kMaxMessageBytes);
        ws_.binary(true);
        ws_.async_handshake(address_.authority, address_.target, [this](beast::error_code error) {
            if (finished_) {
                return;
            }
            if (error) {
                FinishWithError("WebSocket handshake with " + url_ + " failed: " + error.message());
                return;
            }
            OnOpened();
        });
    }

    void OnOpened() {
        connectTimer_.cancel();
        // From here on StartClose has a WebSocket to close properly; before this it just ends the
        // connection.
        open_ = true;
        // Set only now so that the opening handshake stays under the connect time-out alone; from
        // here it bounds the closing handshake.
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = settings_.connectTimeoutMs > 0
                                         ? std::chrono::milliseconds(settings_.connectTimeoutMs)
                                         : websocket::stream_base::none();
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        // Runs for ping, pong and close frames, so answers to our pings count as arrivals and an
        // idle but living peer does not trip the silence limit.
        ws_.control_callback(
            [this](websocket::frame_type, beast::string_view) { lastArrival_ = Clock::now(); });
        lastArrival_ = Clock::now();
        // A Close() that came during the upgrade has already moved the state on; its close
        // handshake follows without an open notification.
        State expected = State::CONNECTING;
        // The exchange fails if Close has already set CLOSING, which a plain store would
        // overwrite.
        if (state_.compare_exchange_strong(expected, State::OPEN)) {
            Push({Notification::Kind::OPEN, {}, 0});
        }
        WatchSilence();
        SchedulePing();
        ReadNext();
    }

    // One read is pending at a time: OnRead starts the next when it is done with the last.
    void ReadNext() {
        ws_.async_read_some(readBuffer_, kReadChunkBytes,
                            [this](beast::error_code error, std::size_t) { OnRead(error); });
    }

    void OnRead(beast::error_code error) {
        if (finished_) {
            return;
        }
        if (error == websocket::error::closed) {
            FinishWithPeerClose();
            return;
        }
        if (error) {
            // After our own Close a broken connection is reported as a CLOSE with code 1006, not
            // as an error.
            if (closeRequested_) {
                FinishWithClose(static_cast<int>(websocket::close_code::abnormal), error.message());
            } else {
                FinishWithError("WebSocket read failed: " + error.message());
            }
            return;
        }
        lastArrival_ = Clock::now();
        // Parts gather in readBuffer_ until the message is whole; one of 150000 bytes takes at
        // least three reads of up to 65536. Text messages are dropped, but the buffer is still
        // cleared for the next message.
        if (ws_.is_message_done()) {
            if (ws_.got_binary()) {
                const auto data = readBuffer_.data();
                Push({Notification::Kind::MESSAGE,
                      std::string(static_cast<const char*>(data.data()), data.size()), 0});
            }
            readBuffer_.clear();
        }
        // Once closing, the close operation reads the peer's answer itself; a read of ours
        // started now would compete with it for the stream, and the handshake could stall.
        if (closeRequested_) {
            return;
        }
        ReadNext();
    }

    // Keeps to one write at a time, as Beast requires. It is called after a message is queued,
    // after a write completes and when a close is requested, so the queue drains before the close
    // frame goes out: with two messages waiting, both are written first.
    void WriteNext() {
        if (writing_ || closeSent_) {
            return;
        }
        if (outgoing_.empty()) {
            if (closeRequested_) {
                SendClose();
            }
            return;
        }
        writing_ = true;
        // The message stays at the front of the queue during the write because the buffer only
        // refers to its bytes; adding to the back of a deque does not move it.
        ws_.async_write(net::buffer(outgoing_.front()),
                        [this](beast::error_code error, std::size_t) {
                            writing_ = false;
                            if (finished_) {
                                return;
                            }
                            if (error) {
                                if (!ReadSideReports(error)) {
                                    FinishWithError("WebSocket write failed: " + error.message());
                                }
                                return;
                            }
                            outgoing_.pop_front();
                            WriteNext();
                        });
    }

    void StartClose() {
        if (finished_) {
            return;
        }
        if (!open_) {
            // Before the upgrade there is no peer to shake hands with, so the connection ends at
            // once with code 1000.
            FinishWithClose(static_cast<int>(websocket::close_code::normal), {});
            return;
        }
        closeRequested_ = true;
        WriteNext();
    }

    void SendClose() {
        // Set before the operation starts, so that Send and WriteNext add nothing after the close
        // frame.
        closeSent_ = true;
        // Completes once the peer has answered with its own close frame or the time-out set in
        // OnOpened has run out.
        ws_.async_close(websocket::close_code::normal, [this](beast::error_code error) {
            if (finished_) {
                return;
            }
            if (error) {
                FinishWithClose(static_cast<int>(websocket::close_code::abnormal), error.message());
                return;
            }
            FinishWithPeerClose();
        });
    }

    void WatchSilence() {
        if (settings_.noMessageTimeoutMs <= 0) {
            return;
        }
        const auto limit = std::chrono::milliseconds(settings_.noMessageTimeoutMs);
        // Arrivals just move lastArrival_ and leave the timer alone; when it fires it measures
        // again. With a limit of 5000 ms and arrivals at 0 and 3000, it wakes at 5000, finds 2000
        // ms of silence and is set for 8000.
        silenceTimer_.expires_at(lastArrival_ + limit);
        silenceTimer_.async_wait([this, limit](beast::error_code error) {
            if (error || finished_) {
                return;
            }
            if (Clock::now() - lastArrival_ >= limit) {
                FinishWithClose(static_cast<int>(websocket::close_code::abnormal),
                                "No message received for " +
                                    std::to_string(settings_.noMessageTimeoutMs) + " ms");
                return;
            }
            WatchSilence();
        });
    }

    void SchedulePing() {
        if (!settings_.ping || settings_.pingIntervalMs <= 0) {
            return;
        }
        pingTimer_.expires_after(std::chrono::milliseconds(settings_.pingIntervalMs));
        pingTimer_.async_wait([this](beast::error_code error) {
            if (error || finished_) {
                return;
            }
            // Beast allows one ping in flight; a slow link skips a beat rather than queueing.
            if (!pinging_ && !closeRequested_) {
                pinging_ = true;
                ws_.async_ping({}, [this](beast::error_code error) {
                    pinging_ = false;
                    if (error && !finished_ && !ReadSideReports(error)) {
                        FinishWithError("WebSocket ping failed: " + error.message());
                    }
                });
            }
            // Set again whether or not a ping was sent, so a skipped beat does not end the series.
            SchedulePing();
        });
    }

    // Once a close has begun, from either side, Beast aborts the writes still waiting and the
    // pending read tells how the connection ended.
    bool ReadSideReports(beast::error_code error) const {
        // When this holds, the caller leaves the ending to the read or close handler, which knows
        // the peer's code and reason.
        return closeRequested_ || error == net::error::operation_aborted;
    }

    void FinishWithError(std::string error) {
        Finish({Notification::Kind::ERROR, std::move(error), 0});
    }

    // A close frame without a status code is reported as "no status received".
    void FinishWithPeerClose() {
        const websocket::close_reason& reason = ws_.reason();
        int code = reason.code == websocket::close_code::none
                       ? static_cast<int>(websocket::close_code::no_status)
                       : static_cast<int>(reason.code);
        FinishWithClose(code, std::string(reason.reason.data(), reason.reason.size()));
    }

    void FinishWithClose(int code, std::string reason) {
        Finish({Notification::Kind::CLOSE, std::move(reason), code});
    }

    // The first terminal event wins; the handlers of the operations it cancels see finished_.
    void Finish(Notification notification) {
        if (finished_) {
            return;
        }
        // Set before anything is cancelled; it is what makes the remaining handlers return early.
        finished_ = true;
        connectTimer_.cancel();
        silenceTimer_.cancel();
        pingTimer_.cancel();
        beast::error_code ignored;
        // Closing the socket cancels the pending reads and writes; their handlers still run.
        ws_.next_layer().close(ignored);
        outgoing_.clear();
        // Stored before the last notification is queued, so a callback that receives it finds the
        // state CLOSED.
        state_ = State::CLOSED;
        Push(std::move(notification));
        // With the guard gone, run() returns once the remaining handlers are done and the thread
        // ends, ready for the destructor to join.
        work_.reset();
    }

    const std::string url_;
    const Settings settings_;
    // Written in Open before the thread starts and just read afterwards, so it needs no lock.
    Address address_;
    std::atomic<bool> opened_ = false;
    // CLOSED before Open as well as after the end; a client that never opened cannot be told from
    // a finished one by its state.
    std::atomic<State> state_ = State::CLOSED;

    std::mutex mutex_;
    std::deque<Notification> pending_;

    // Shared with the lookup thread, which may still be running after the client is gone.
    std::shared_ptr<ResolveMailbox> resolveMailbox_ = std::make_shared<ResolveMailbox>();

    // The io_context comes before everything that uses it, so it is destroyed last.
    net::io_context io_;
    // Keeps run() from returning while nothing is pending, for example during a name lookup with
    // no connect time-out set.
    net::executor_work_guard<net::io_context::executor_type> work_ = net::make_work_guard(io_);
    websocket::stream<tcp::socket> ws_{io_};
    net::steady_timer connectTimer_{io_};
    net::steady_timer silenceTimer_{io_};
    net::steady_timer pingTimer_{io_};
    beast::flat_buffer readBuffer_;
    std::deque<std::string> outgoing_;
    Clock::time_point lastArrival_;
    // These flags are plain bools because the handlers that use them run one after another on the
    // network thread.
    bool finished_ = false;
    bool open_ = false;
    bool closeRequested_ = false;
    bool closeSent_ = false;
    bool writing_ = false;
    bool pinging_ = false;

    // Stays empty if Open was never called or the address was invalid, hence the joinable check in
    // the destructor.
    std::thread thread_;
};

WebSocketClient::WebSocketClient(std::string url, Settings settings)
    : impl_(std::make_shared<Impl>(std::move(url), settings)) {}

WebSocketClient::~WebSocketClient() = default;

void WebSocketClient::Open() {
    impl_->Open();
}

bool WebSocketClient::Send(std::string_view bytes) {
    return impl_->Send(bytes);
}

void WebSocketClient::Close() {
    impl_->Close();
}

WebSocketClient::State WebSocketClient::state() const {
    return impl_->state();
}

void WebSocketClient::Poll() {
    // A callback may destroy this client; the weak reference tells, and each callback runs from
    // a copy so that it does not outlive itself.
    std::weak_ptr<Impl> alive = impl_;
    // The loop owns the batch it took, so the entries outlive a client destroyed by a callback.
    // Events that arrive meanwhile wait for the next Poll, and one without a callback set is
    // dropped.
    for (Notification& notification : impl_->TakeNotifications()) {
        switch (notification.kind) {
            case Notification::Kind::OPEN:
                if (auto callback = onOpen) {
                    callback();
                }
                break;
            case Notification::Kind::MESSAGE:
                if (auto callback = onMessage) {
                    callback(std::move(notification.text));
                }
                break;
            case Notification::Kind::ERROR:
                if (auto callback = onError) {
                    callback(std::move(notification.text));
                }
                break;
            case Notification::Kind::CLOSE:
                if (auto callback = onClose) {
                    callback(notification.code, std::move(notification.text));
                }
                break;
        }
        // The client is gone, so its members must not be read again; the rest of the batch is
        // discarded.
        if (alive.expired()) {
            return;
        }
    }
}

}  // namespace engine
