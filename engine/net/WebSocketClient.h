#pragma once
// A WebSocket client for binary messages over plain TCP. The network work runs on the client's
// own thread; every notification is queued there and delivered by Poll on the caller's thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class WebSocketClient {
public:
    enum class State { CONNECTING, OPEN, CLOSING, CLOSED };

    // A non-positive time-out switches that check off; a non-positive interval switches pings off.
    struct Settings {
        int connectTimeoutMs = 5000;    // resolve, connect and upgrade together
        bool ping = false;              // send ping frames while open
        int pingIntervalMs = 1000;      // time between pings
        int noMessageTimeoutMs = 3000;  // close when no frame of any kind arrives for this long
    };

    // The address is "ws://HOST:PORT" or "ws://HOST:PORT/path"; without a port, 80 is used. An
    // IPv6 host is written in brackets.
    WebSocketClient(std::string url, Settings settings);
    // Stops the network thread at once; nothing is delivered after this, not even from a Poll
    // that is running the callback which destroys the client.
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // After Open the client queues exactly one terminal notification, onError or onClose, and
    // nothing after it. A failure is reported by onError alone, never followed by onClose, so an
    // owner that treats an error as the end of the link must close its side itself.
    // onError: an invalid address, a failed name lookup, connect or upgrade, the connect
    //   time-out ("... timed out after N ms"), or a read or write failure while open (including
    //   the peer dropping the TCP connection without a close frame, and an incoming message
    //   over 16 MiB).
    // onClose: a close handshake begun by the peer or by Close(), with the peer's code and reason
    //   (1005 when its close frame carries no code); the no-message time-out, with 1006 and a
    //   reason naming the time-out; a Close() that the peer does not complete within the connect
    //   time-out, with 1006; Close() before the connection opened, with 1000.
    std::function<void()> onOpen;
    std::function<void(std::string bytes)> onMessage;  // one whole binary message; text is ignored
    std::function<void(std::string error)> onError;
    std::function<void(int code, std::string reason)> onClose;

    // Starts connecting and returns at once; only the first call does anything.
    void Open();
    // Queues one binary message while OPEN and returns false otherwise; callable from any thread.
    // Messages go out in the order they were queued.
    bool Send(std::string_view bytes);
    // Starts a normal close (code 1000) after the messages already queued; returns at once.
    // Messages that arrive after it may be dropped.
    void Close();
    // Callable from any thread. CLOSED before Open and after the terminal notification was queued.
    State state() const;
    // Delivers the queued notifications in order on the calling thread; callbacks are called
    // from nowhere else.
    void Poll();

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
