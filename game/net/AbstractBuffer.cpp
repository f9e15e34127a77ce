/*
 * Dispatches a command number to its handlers through eventTable. Registration creates the
 * number's entry and appends to it; ExecuteCommand first checks that the entry exists, then runs a
 * copy of its list, and a handler that throws stops the ones after it.
 */
#include "game/net/AbstractBuffer.h"

#include "game/net/BroadcastException.h"

namespace game {

namespace {

std::string FamilyNumber(protocol::COMMAND_FAMILY family) {
    return std::to_string(static_cast<int32_t>(family));
}

}  // namespace

void AbstractBuffer::ExecuteCommand(int32_t commandId, const std::string& json) {
    OnBroadcasting(commandId);
    for (const Handler& handler : GetInvocationList(commandId)) {
        handler(json);
    }
}

void AbstractBuffer::AddListener(int32_t command, Handler action) {
    OnListenerAdding(command);
    // An empty handler is not stored, since calling an empty std::function throws. The number
    // still counts as registered, so a broadcast passes OnBroadcasting and fails in
    // GetInvocationList instead.
    if (action) {
        eventTable[command].push_back(std::move(action));
    }
}

void AbstractBuffer::OnListenerAdding(int32_t eventType) {
    eventTable.try_emplace(eventType);
}

void AbstractBuffer::OnBroadcasting(int32_t command) const {
    if (!eventTable.contains(command)) {
        throw BroadcastException("Fail COMMAND_FAMILY " + FamilyNumber(commandFamily) +
                                 "!!! Broadcasting message " + std::to_string(command) +
                                 " but no listener found.");
    }
}

std::vector<AbstractBuffer::Handler> AbstractBuffer::GetInvocationList(int32_t command) const {
    // at needs the entry to exist, which OnBroadcasting has checked by now.
    const std::vector<Handler>& handlers = eventTable.at(command);
    if (handlers.empty()) {
        throw BroadcastException("Broadcasting message " + std::to_string(command) +
                                 " but listeners have a different signature than the "
                                 "broadcaster.");
    }
    // A copy: a handler may register more handlers while the command is dispatched.
    return handlers;
}

}  // namespace game
