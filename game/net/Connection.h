#pragma once
// The game's one link to its server for the whole run: opens the transport the scene chose,
// transmits what the buffers send and feeds every received envelope into the dispatch.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/net/AbstractServerConnection.h"
#include "game/net/BufferManager.h"
#include "game/net/ConnectionType.h"
#include "game/net/IPList.h"

namespace game {

class Connection : public engine::Component {
public:
    static inline Connection* instance = nullptr;
    static constexpr char kNoServer[] = "No server address: the game plays offline";

    // Set with the scene. An empty serverIp or a negative serverPort takes the ipList entry;
    // with no address from either, no transport is opened and the game stays offline.
    std::string serverIp;
    int serverPort = -1;
    SERVER Server = SERVER::LOCAL;
    CONNECTION_TYPE ConnectionType = CONNECTION_TYPE::IP_SOCKET;
    IPList ipList;
    bool pingServer = false;
    int pingServerDelay = 1000;
    double responseServerTimeOut = 3000;
    double socketTimeOut = 5000;

    void CreateConnection();
    std::string GetIP();
    void Send(const std::string& message);
    void ReceiveMessage(const std::string& message);
    void OnOpen();
    void OnClosed();
    void OnError(const std::string& error);
    // True while a transport is held, open or not.
    bool IsConnected() const { return serverConnection != nullptr; }
    // True while a transport is held and open.
    bool IsLive() const { return serverConnection && serverConnection->IsOpen(); }
    SERVER GetServer() const { return Server; }
    BufferManager* bufferManager() const { return bufferManager_.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<AbstractServerConnection> serverConnection;
    std::unique_ptr<BufferManager> bufferManager_;
};

}  // namespace game
