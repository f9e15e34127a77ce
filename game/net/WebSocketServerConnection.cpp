/*
 * Runs one WebSocket client at a time and forwards its notifications to the inherited OnOpen,
 * OnMessage, OnError and OnClosed. CreateConnectionWithParams builds the client, attaches the
 * handlers, starts the Pump routine on the host and only then opens the socket. Pump polls the
 * client every frame, and Close stops the routine and silences the handlers. The handlers share a
 * flag with the transport that tells whether their client is still the current one.
 */
#include "game/net/WebSocketServerConnection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RoutineWait.h"

namespace game {

WebSocketServerConnection::WebSocketServerConnection(engine::Component* host) : host_(host) {}

WebSocketServerConnection::~WebSocketServerConnection() {
    Close();
}

std::string WebSocketServerConnection::Url(const std::string& ip, int port) {
    // IPv6 literals need brackets inside an address.
    bool v6 = ip.find(':') != std::string::npos;
    return "ws://" + (v6 ? "[" + ip + "]" : ip) + ":" + std::to_string(port);
}

engine::WebSocketClient::Settings WebSocketServerConnection::InitSocket(
    bool ping, int pingDelay, double serverResponseTimeOut, double socketTimeOut) {
    engine::WebSocketClient::Settings settings;
    // The floors guard against tiny values: a socketTimeOut of 250 becomes 1000, while 5000 stays
    // as it is.
    settings.connectTimeoutMs = static_cast<int>(std::max(socketTimeOut, 1000.0));
    settings.ping = ping;
    settings.pingIntervalMs = std::max(pingDelay, 100);
    settings.noMessageTimeoutMs = static_cast<int>(std::max(serverResponseTimeOut, 1000.0));
    return settings;
}

void WebSocketServerConnection::CreateConnection(const std::string& ip, int port) {
    CreateConnectionWithParams(ip, port, false, 1000, 3000, 5000);
}

void WebSocketServerConnection::CreateConnectionWithParams(const std::string& ip, int port,
                                                           bool ping, int pingDelay,
                                                           double serverResponseTimeOut,
                                                           double socketTimeOut) {
    // An open socket is kept, even if the new address differs. One that is still connecting is
    // closed and replaced.
    if (isOpen()) {
        return;
    }
    Close();
    if (ip.empty() || port <= 0 || port > 65535) {
        // A bad address is reported like a failed connection, with an error and then a close, so
        // listeners need no separate case for it.
        OnError("Cannot open a WebSocket to '" + ip + "' port " + std::to_string(port));
        OnClosed();
        return;
    }
    webSocket = std::make_shared<engine::WebSocketClient>(
        Url(ip, port), InitSocket(ping, pingDelay, serverResponseTimeOut, socketTimeOut));
    // Handlers and pump come before Open, so that no early notification is missed.
    InitHandlers();
    if (host_) {
        pump_ = host_->StartRoutine(Pump(webSocket));
    }
    webSocket->Open();
}

void WebSocketServerConnection::InitHandlers() {
    // A handler may close this transport while the client is still delivering; the flag keeps
    // whatever the client had queued from reaching the bus after that.
    auto current = std::make_shared<bool>(true);
    // Each client gets its own flag. Clearing the old one in Close cannot affect the handlers of a
    // client created later.
    current_ = current;
    webSocket->onMessage = [current](std::string bytes) {
        if (*current) {
            OnMessage(bytes);
        }
    };
    webSocket->onError = [current](std::string error) {
        if (*current) {
            OnError(error);
        }
        // Tested again because the error handler may have closed this transport, after which no
        // close may be reported.
        if (*current) {
            OnClosed();
        }
    };
    webSocket->onClose = [current](int, std::string) {
        if (*current) {
            OnClosed();
        }
    };
    webSocket->onOpen = [current] {
        if (*current) {
            OnOpen();
        }
    };
}

// The routine shares ownership of the client, so the client outlives a Close called from inside
// Poll.
engine::Routine WebSocketServerConnection::Pump(std::shared_ptr<engine::WebSocketClient> client) {
    while (true) {
        client->Poll();
        co_await engine::NextFrame{};
    }
}

void WebSocketServerConnection::Close() {
    if (!webSocket) {
        return;
    }
    // Forgotten at once: a closed transport reports nothing more.
    if (host_ && pump_) {
        host_->StopRoutine(pump_);
    }
    pump_ = {};
    *current_ = false;
    webSocket->Close();
    webSocket.reset();
}

void WebSocketServerConnection::SendBytes(std::string bytes) {
    // A message sent while connecting is not queued for later.
    if (isOpen()) {
        webSocket->Send(bytes);
    }
}

bool WebSocketServerConnection::isOpen() const {
    return webSocket && webSocket->state() == engine::WebSocketClient::State::OPEN;
}

bool WebSocketServerConnection::isConnecting() const {
    return webSocket && webSocket->state() == engine::WebSocketClient::State::CONNECTING;
}

}  // namespace game
