#pragma once
// A minimal WebSocket client over plain POSIX sockets for the server tests: the opening
// handshake, masked frames out, unmasked frames in. Enough to talk to the server, nothing more.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "LoopbackClient.h"

namespace server {

class WebSocketTestClient {
public:
    enum Opcode : uint8_t { TEXT = 0x1, BINARY = 0x2, CLOSE = 0x8, PING = 0x9, PONG = 0xa };
    struct Message {
        uint8_t opcode = 0;
        std::string payload;
    };

    // Connects and runs the handshake; opened() tells whether the server accepted it.
    explicit WebSocketTestClient(int port, const char* sourceAddress = nullptr);

    bool opened() const { return opened_; }

    // A frame that is not final leaves its message open for more.
    void Send(uint8_t opcode, std::string_view payload, bool final = true);
    void SendCommand(protocol::COMMAND_FAMILY family, int32_t command, std::string data = {});
    void Login(std::string deviceId);

    // The next frame of any kind; none when the link ends or nothing arrives in time.
    std::optional<Message> Read(int timeoutMs = LoopbackClient::kWaitMs);
    // The next binary message decoded as an envelope, control frames skipped.
    std::optional<protocol::ServerCommandView> ReadCommand(int timeoutMs = LoopbackClient::kWaitMs);
    // True once the server sends a close frame, which the client answers before it closes the
    // connection, or once the server ends the connection.
    bool WaitClosed(int timeoutMs = LoopbackClient::kWaitMs);

private:
    LoopbackClient socket_;
    bool opened_ = false;
};

}  // namespace server
