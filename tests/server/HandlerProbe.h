#pragma once
// Calls a server handler directly, on a link without a socket, and reads its answer back the
// way the game does: through the game's own buffers, as the value their bus broadcast carries.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeLink.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/net/BufferManager.h"
#include "server/CommandTable.h"

namespace server {

// Everything the handler sent in answer to one request with this data.
template <protocol::ReflectedEnum E>
std::vector<protocol::ServerCommandView> Ask(const CommandTable& commands,
                                             protocol::COMMAND_FAMILY family, E command,
                                             const std::string& data = {}) {
    protocol::ServerCommandView request(family, static_cast<int32_t>(command));
    request.data = data;
    const CommandTable::Handler* handler = commands.Find(family, request.command);
    EXPECT_NE(handler, nullptr) << "no handler for " << request.command;
    FakeLink link;
    if (handler) {
        (*handler)(link, request);
    }
    return link.Commands();
}

// The value the game broadcasts for the answer, or none when it broadcast nothing.
template <class T, protocol::ReflectedEnum E>
std::optional<T> GameReads(const protocol::ServerCommandView& answer, E command) {
    game::MessengerInternal::Reset();
    std::optional<T> heard;
    game::Messenger<T>::AddListener(game::EnumExtensions::GetEventKey(command),
                                    [&heard](const T& value) { heard = value; });
    game::BufferManager manager;
    manager.ExecuteCommand(answer.ToJson());
    game::MessengerInternal::Reset();
    return heard;
}

}  // namespace server
