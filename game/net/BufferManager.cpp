/*
 * Owns one buffer per command family and hands an envelope to the one its family names.
 * ExecuteCommand and ReceiveCommand both parse the text and go through Execute; the first lets
 * failures reach the caller, the second logs them and returns false.
 */
#include "game/net/BufferManager.h"

#include "engine/core/Log.h"
#include "game/core/KeyNotFoundException.h"
#include "game/net/DevBuffer.h"
#include "game/net/InfoBuffer.h"
#include "game/net/ItemBuffer.h"
#include "game/net/LoginBuffer.h"
#include "game/net/SupportBuffer.h"
#include "game/net/UsageReceiptBuffer.h"
#include "game/net/UserBuffer.h"

namespace game {

BufferManager::BufferManager() {
    AddBuffer<LoginBuffer>();
    AddBuffer<UserBuffer>();
    AddBuffer<ItemBuffer>();
    AddBuffer<SupportBuffer>();
    AddBuffer<InfoBuffer>();
    AddBuffer<DevBuffer>();
    AddBuffer<UsageReceiptBuffer>();
}

template <class T>
void BufferManager::AddBuffer() {
    auto buffer = std::make_unique<T>();
    // Read before the move below, which leaves buffer null. The family is the map key, so a second
    // buffer of the same family would replace the first.
    protocol::COMMAND_FAMILY family = buffer->commandFamily;
    buffers[family] = std::move(buffer);
}

AbstractBuffer* BufferManager::GetBuffer(protocol::COMMAND_FAMILY family) const {
    auto found = buffers.find(family);
    return found == buffers.end() ? nullptr : found->second.get();
}

void BufferManager::ExecuteCommand(const std::string& json) {
    Execute(protocol::ServerCommandView::FromJson(json));
}

void BufferManager::Execute(const protocol::ServerCommandView& view) {
    AbstractBuffer* buffer = GetBuffer(view.commandFamily);
    if (!buffer) {
        throw KeyNotFoundException(std::to_string(static_cast<int32_t>(view.commandFamily)));
    }
    buffer->ExecuteCommand(view.command, view.data);
}

bool BufferManager::ReceiveCommand(const std::string& json) noexcept {
    protocol::ServerCommandView view;
    // Parsing has its own try because until it succeeds there is no family or number to name in
    // the log, only the text's size.
    try {
        view = protocol::ServerCommandView::FromJson(json);
    } catch (const std::exception& error) {
        engine::Log::Error("Received text is not a command envelope (" +
                           std::to_string(json.size()) + " bytes): " + error.what());
        return false;
    }
    std::string what;
    try {
        Execute(view);
        return true;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        // A handler may throw something that is not a std::exception; escaping this noexcept
        // method, it would terminate the program.
        what = "unknown error";
    }
    engine::Log::Error("Command of COMMAND_FAMILY " +
                       std::to_string(static_cast<int32_t>(view.commandFamily)) + " number " +
                       std::to_string(view.command) + " failed: " + what);
    // Handlers that ran before the failing one have already taken effect.
    return false;
}

}  // namespace game
