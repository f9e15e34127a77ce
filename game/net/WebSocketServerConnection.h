#pragma once
// The WebSocket transport: one binary message per body, through the engine's WebSocket
// client. The client's notifications are drained once a frame by a routine on the host, so
// they reach the bus on the main thread.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/net/WebSocketClient.h"
#include "game/net/AbstractServerConnection.h"

namespace game {

class WebSocketServerConnection : public AbstractServerConnection {
public:
    static constexpr const char* IP_FORMAT = "ws://{0}:{1}";

    explicit WebSocketServerConnection(engine::Component* host);
    ~WebSocketServerConnection() override;

    void CreateConnection(const std::string& ip, int port) override;
    // Times in milliseconds; each is raised to its floor (ping 100, the others 1000).
    void CreateConnectionWithParams(const std::string& ip, int port, bool ping, int pingDelay,
                                    double serverResponseTimeOut, double socketTimeOut);
    void Close() override;
    // Dropped silently unless the socket is open.
    void SendBytes(std::string bytes) override;
    bool IsOpen() const override { return isOpen(); }
    const char* Name() const override { return "WebSocketServerConnection"; }

    bool isOpen() const;
    bool isConnecting() const;

    static std::string Url(const std::string& ip, int port);
    static engine::WebSocketClient::Settings InitSocket(bool ping, int pingDelay,
                                                        double serverResponseTimeOut,
                                                        double socketTimeOut);

private:
    void InitHandlers();
    static engine::Routine Pump(std::shared_ptr<engine::WebSocketClient> client);

    engine::Ref<engine::Component> host_;
    std::shared_ptr<engine::WebSocketClient> webSocket;
    engine::RoutineHandle pump_;
    std::shared_ptr<bool> current_;
};

}  // namespace game
