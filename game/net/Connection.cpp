/*
 * Binds the server link to the bus: CREATE_CONNECTION opens a transport, SEND_MESSAGE goes out
 * through it, and RECEIVE_MESSAGE goes to the BufferManager. Only the component that claims
 * instance in Awake subscribes. The transport lives in serverConnection until it is closed,
 * replaced or the component is destroyed.
 */
#include "game/net/Connection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/IPSocketServerConnection.h"
#include "game/net/UsageDelivery.h"
#include "game/net/WebSocketServerConnection.h"

namespace game {

void Connection::Awake() {
    // A second Connection stops here, so it has no listeners and its bufferManager stays null.
    if (instance) {
        return;
    }
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(CONNECTION_EVENT::CREATE_CONNECTION,
                             Messenger<>::Handler::Bind(this, &Connection::CreateConnection),
                             owner);
    Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_CLOSED,
                             Messenger<>::Handler::Bind(this, &Connection::OnClosed), owner);
    Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_OPEN,
                             Messenger<>::Handler::Bind(this, &Connection::OnOpen), owner);
    Messenger<std::string>::AddListener(
        CONNECTION_EVENT::CONNECTION_ERROR,
        Messenger<std::string>::Handler::Bind(this, &Connection::OnError), owner);
    Messenger<std::string>::AddListener(
        CONNECTION_EVENT::RECEIVE_MESSAGE,
        Messenger<std::string>::Handler::Bind(this, &Connection::ReceiveMessage), owner);
    Messenger<std::string>::AddListener(
        CONNECTION_EVENT::SEND_MESSAGE,
        Messenger<std::string>::Handler::Bind(this, &Connection::Send), owner);
    instance = this;
    UsageDelivery::WatchLink([this] { return IsLive(); });
    bufferManager_ = std::make_unique<BufferManager>();
    engine::GameObject::DontDestroyOnLoad(owner);
}

void Connection::OnDestroy() {
    serverConnection.reset();
    if (instance == this) {
        // The watcher installed in Awake captures this, so it must be removed before the component
        // goes. The instance check keeps a second Connection from removing the live one's watcher.
        UsageDelivery::WatchLink(nullptr);
        UsageDelivery::OnLinkChanged();
        instance = nullptr;
    }
}

void Connection::CreateConnection() {
    UsageDelivery::OnLinkChanged();
    if (serverConnection) {
        serverConnection->Close();
        serverConnection.reset();
    }
    // GetIP also fills in serverPort, so it must run before the port is used below.
    const std::string ip = GetIP();
    if (ip.empty()) {
        // No server to look up: the link fails as a refused one would, in a later frame.
        engine::MainThreadQueue::Post([self = engine::Ref<Connection>(this)] {
            // If the component was destroyed before the queue ran, nothing is reported.
            if (self) {
                AbstractServerConnection::OnError(kNoServer);
                AbstractServerConnection::OnClosed();
            }
        });
        return;
    }
    if (ConnectionType == CONNECTION_TYPE::WEB_SOCKET) {
        auto socket = std::make_unique<WebSocketServerConnection>(this);
        WebSocketServerConnection& ws = *socket;
        // Stored before connecting, so that OnOpen can read the transport's name even if the link
        // opens during the call.
        serverConnection = std::move(socket);
        ws.CreateConnectionWithParams(ip, serverPort, pingServer, pingServerDelay,
                                      responseServerTimeOut, socketTimeOut);
    } else {
        serverConnection = std::make_unique<IPSocketServerConnection>(this);
        serverConnection->CreateConnection(ip, serverPort);
    }
}

// Fills a missing part from the list entry and keeps it in the field, so a later change of Server
// does not move an address already resolved. An empty serverIp with port 9000 takes the entry's
// address but keeps 9000; port 0 counts as set.
std::string Connection::GetIP() {
    SERVER_DATA entry = ipList.GetServerData(Server);
    if (serverIp.empty()) {
        serverIp = entry.ip;
    }
    if (serverPort < 0) {
        serverPort = entry.port;
    }
    return serverIp;
}

void Connection::Send(const std::string& message) {
    // Without a transport the message is dropped, not queued.
    if (serverConnection) {
        serverConnection->Send(message);
    }
}

void Connection::ReceiveMessage(const std::string& message) {
    if (!message.empty()) {
        bufferManager_->ReceiveCommand(message);
    }
}

void Connection::OnOpen() {
    engine::Log::Info(std::string("Connected ") +
                      (serverConnection ? serverConnection->Name() : "(no transport)"));
}

void Connection::OnClosed() {
    engine::Log::Warning("Connection Closed");
    UsageDelivery::OnLinkChanged();
    // Letting the transport go makes IsConnected false until CreateConnection opens another.
    if (serverConnection) {
        serverConnection->Close();
        serverConnection.reset();
    }
}

// Only logs; the transport is released by CONNECTION_CLOSED, so the path without a server raises
// both.
void Connection::OnError(const std::string& error) {
    engine::Log::Error(error);
}

}  // namespace game
