#pragma once
// The TCP transport: 3-byte big-endian length frames over a plain socket, with a connect
// thread, an in worker and an out worker, and a receive routine on the main thread that hands
// bodies, errors and closure over to the bus. A zero-length frame is a keep-alive; the out
// worker writes one after more than a second without traffic.
//
// Once its workers run, the transport reports CONNECTION_OPEN, as the WebSocket transport does
// when its handshake completes, so that the online state works the same on both. A transport
// that is destroyed (replaced by a new connection) reports nothing more.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "game/net/AbstractServerConnection.h"

namespace game {

class IPSocketServerConnection : public AbstractServerConnection {
public:
    // One second in ticks of 100 ns: the longest the out worker stays silent.
    static constexpr int64_t pingSleep = 10'000'000;
    static constexpr size_t kBodyLimit = size_t{1} << 24;
    static constexpr int kReceiveTimeoutMs = 62'000;

    // The receive routine runs on the host component.
    explicit IPSocketServerConnection(engine::Component* host,
                                      int receiveTimeoutMs = kReceiveTimeoutMs);
    ~IPSocketServerConnection() override;

    void CreateConnection(const std::string& ip, int port) override;
    // From any thread; idempotent.
    void Close() override;
    // Throws ArgumentOutOfRangeException ("data") for a body of 16 MiB or more.
    void SendBytes(std::string bytes) override;
    bool IsOpen() const override;
    const char* Name() const override { return "IPSocketServerConnection"; }

    static uint32_t GetDataLength(const uint8_t header[3]);
    static void WriteHeader(uint32_t length, uint8_t header[3]);

    struct Link;

private:
    engine::Ref<engine::Component> host_;
    int receiveTimeoutMs_;
    std::shared_ptr<Link> link_;
    engine::RoutineHandle receiver_;
};

}  // namespace game
