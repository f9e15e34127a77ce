#pragma once
// A plain POSIX TCP client for the server tests: raw bytes, frames and envelopes on a loopback
// port, with every read bounded by a short time-out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/CommandEnums.h"
#include "protocol/ServerCommandView.h"

namespace server {

class LoopbackClient {
public:
    // Long enough for a sanitizer build under load; only a failing test waits this long.
    static constexpr int kWaitMs = 3000;

    // From sourceAddress (another loopback address such as 127.0.0.2) when one is given.
    explicit LoopbackClient(int port, const char* sourceAddress = nullptr);
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool connected() const { return fd_ >= 0; }

    void SendRaw(std::string_view bytes);
    void SendFrame(std::string_view body);
    // Base64 of the envelope text, framed.
    void SendEnvelope(std::string_view json);
    void SendCommand(protocol::COMMAND_FAMILY family, int32_t command, std::string data = {});
    void Login(std::string deviceId);
    // Sends nothing more; the server sees the end of the stream.
    void ShutdownWrite();
    // Keeps the system from taking in more than about bytes for the client, so that what the
    // client does not read piles up on the server.
    void LimitReceiveBuffer(int bytes);
    void CloseNow();

    // Exactly size bytes; none when the link ends or they do not arrive in time.
    std::optional<std::string> ReadRaw(size_t size, int timeoutMs = kWaitMs);
    // Bytes up to and including the marker.
    std::optional<std::string> ReadUntil(std::string_view marker, int timeoutMs = kWaitMs);
    // The next body, keep-alives skipped.
    std::optional<std::string> ReadFrame(int timeoutMs = kWaitMs);
    std::optional<protocol::ServerCommandView> ReadCommand(int timeoutMs = kWaitMs);
    // True once the server has ended the link, which the client then closes too; what arrives
    // meanwhile is dropped.
    bool WaitClosed(int timeoutMs = kWaitMs);

    // Frame of a body and the framed Base64 of an envelope, for tests that send bytes as they
    // please.
    static std::string Frame(std::string_view body);
    static std::string EnvelopeFrame(std::string_view json);
    static std::string CommandJson(protocol::COMMAND_FAMILY family, int32_t command,
                                   std::string data = {});

private:
    // Waits for more bytes until the deadline; false on time-out or the end of the link.
    bool Fill(int64_t deadlineMs);

    int fd_ = -1;
    std::string received_;
    bool ended_ = false;
};

}  // namespace server
