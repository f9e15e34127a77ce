// Hands the game's command dispatch an envelope of any command with arbitrary data, as the
// transports do with what the server sends: every buffer's payload reader sees it, and nothing
// may escape the dispatch.

#include <cstdint>
#include <span>
#include <string>

#include "FuzzCommands.h"
#include "FuzzRegistry.h"
#include "game/net/BufferManager.h"

namespace {

// Input: one byte choosing the command, then its data text.
void Run(std::span<const uint8_t> input) {
    if (input.empty()) {
        return;
    }
    static game::BufferManager manager;
    const auto& [family, command] = FuzzCommands::Pick(input[0]);
    protocol::ServerCommandView view(family, command);
    view.data.assign(reinterpret_cast<const char*>(input.data() + 1), input.size() - 1);
    manager.ReceiveCommand(view.ToJson());
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("BufferManagerFuzz", Run);

}  // namespace
