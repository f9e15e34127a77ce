#pragma once
// Routes received envelopes to the buffer of their family. Created once by the connection
// owner with the six receiving buffers.

#include <map>
#include <memory>
#include <string>

#include "game/net/AbstractBuffer.h"
#include "protocol/ServerCommandView.h"

namespace game {

class BufferManager {
public:
    BufferManager();

    // Raises what the dispatch meets: a malformed envelope (nlohmann's exceptions), a family
    // without a buffer (KeyNotFoundException), a command without a handler
    // (BroadcastException), or whatever a handler throws.
    void ExecuteCommand(const std::string& json);
    // The receive path of the transports: dispatches like ExecuteCommand but contains every
    // failure, logging it once with the envelope's family and command, so that the next
    // envelope is delivered normally. False when the envelope failed.
    bool ReceiveCommand(const std::string& json) noexcept;

    AbstractBuffer* GetBuffer(protocol::COMMAND_FAMILY family) const;

private:
    template <class T>
    void AddBuffer();
    void Execute(const protocol::ServerCommandView& view);

    std::map<protocol::COMMAND_FAMILY, std::unique_ptr<AbstractBuffer>> buffers;
};

}  // namespace game
