/*
 * Implements the client side of WebSocket framing on top of a loopback socket. The constructor
 * sends the upgrade request and reads the answer through its blank line, so the next byte on the
 * socket starts a frame. Outgoing commands are turned into Base64 envelopes and pass through Send,
 * which masks them; incoming data passes through Read, one frame at a time, and the command and
 * closing waits loop over it.
 */
#include "WebSocketTestClient.h"

#include "engine/platform/Base64.h"

namespace server {

namespace {

// Clients must mask what they send. The key travels in each frame, so a fixed one works and keeps
// the bytes repeatable.
constexpr char kMask[4] = {0x12, 0x34, 0x56, 0x78};

}  // namespace

WebSocketTestClient::WebSocketTestClient(int port, const char* sourceAddress)
    : socket_(port, sourceAddress) {
    socket_.SendRaw("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                    "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                    "Sec-WebSocket-Version: 13\r\n\r\n");
    const std::optional<std::string> answer = socket_.ReadUntil("\r\n\r\n");
    // Status 101 is the switch to WebSocket; any other answer, or none in time, leaves opened_
    // false.
    opened_ = answer && answer->starts_with("HTTP/1.1 101");
}

void WebSocketTestClient::Send(uint8_t opcode, std::string_view payload, bool final) {
    std::string frame;
    // The top bit marks the last frame of a message and the low four bits hold the opcode.
    frame += static_cast<char>((final ? 0x80 : 0) | opcode);
    // The 0x80 in the second byte says that the payload is masked. A length of 5 gives 0x85, 300
    // gives 0xfe 0x01 0x2c, and 70000 gives 0xff and eight bytes, high byte first.
    if (payload.size() < 126) {
        frame += static_cast<char>(0x80 | payload.size());
    } else if (payload.size() <= 0xffff) {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(payload.size() >> 8 & 0xff);
        frame += static_cast<char>(payload.size() & 0xff);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame += static_cast<char>(payload.size() >> shift & 0xff);
        }
    }
    frame.append(kMask, sizeof kMask);
    // The key repeats every four bytes and starts over with each frame.
    for (size_t i = 0; i < payload.size(); ++i) {
        frame += static_cast<char>(payload[i] ^ kMask[i % 4]);
    }
    socket_.SendRaw(frame);
}

void WebSocketTestClient::SendCommand(protocol::COMMAND_FAMILY family, int32_t command,
                                      std::string data) {
    Send(BINARY,
         engine::Base64::Encode(LoopbackClient::CommandJson(family, command, std::move(data))));
}

void WebSocketTestClient::Login(std::string deviceId) {
    SendCommand(protocol::COMMAND_FAMILY::LOGIN,
                static_cast<int32_t>(protocol::LOGIN_COMMAND::LOGIN),
                "[\"" + deviceId + "\",\"" + deviceId +
                    "\",\"0.1.0\",\"Linux\",\"test machine\",0,\"referrer\"]");
}

std::optional<WebSocketTestClient::Message> WebSocketTestClient::Read(int timeoutMs) {
    // The caller's timeout covers these two bytes; the rest of the frame is read with the socket's
    // default wait.
    const std::optional<std::string> head = socket_.ReadRaw(2, timeoutMs);
    if (!head) {
        return std::nullopt;
    }
    Message message;
    message.opcode = static_cast<uint8_t>((*head)[0]) & 0x0f;
    // Drops the mask bit: server frames come unmasked, so no key is read before the payload.
    uint64_t length = static_cast<uint8_t>((*head)[1]) & 0x7f;
    if (length >= 126) {
        const std::optional<std::string> extended = socket_.ReadRaw(length == 126 ? 2 : 8);
        if (!extended) {
            return std::nullopt;
        }
        // 126 and 127 only announce a longer length field, so the value is rebuilt from it: 0x01
        // 0x2c becomes 1 * 256 + 44 = 300.
        length = 0;
        for (char byte : *extended) {
            length = length << 8 | static_cast<uint8_t>(byte);
        }
    }
    const std::optional<std::string> payload = socket_.ReadRaw(static_cast<size_t>(length));
    if (!payload) {
        return std::nullopt;
    }
    message.payload = *payload;
    return message;
}

std::optional<protocol::ServerCommandView> WebSocketTestClient::ReadCommand(int timeoutMs) {
    // Each frame gets the full timeout again, so skipped frames can stretch the total wait.
    for (;;) {
        const std::optional<Message> message = Read(timeoutMs);
        if (!message || message->opcode == CLOSE) {
            return std::nullopt;
        }
        if (message->opcode == BINARY) {
            const std::optional<std::string> text = engine::Base64::Decode(message->payload);
            if (!text) {
                return std::nullopt;
            }
            return protocol::ServerCommandView::FromJson(*text);
        }
    }
}

bool WebSocketTestClient::WaitClosed(int timeoutMs) {
    for (;;) {
        const std::optional<Message> message = Read(timeoutMs);
        // No frame means either a timeout or an ended connection; polling the socket tells the two
        // apart.
        if (!message) {
            return socket_.WaitClosed(0);
        }
        // The first two bytes of a close payload are its status code, which is echoed without the
        // reason text; an empty payload gives an empty answer.
        if (message->opcode == CLOSE) {
            // The closing handshake as a client ends it: answer, then close the connection.
            Send(CLOSE, message->payload.substr(0, 2));
            socket_.CloseNow();
            return true;
        }
    }
}

}  // namespace server
