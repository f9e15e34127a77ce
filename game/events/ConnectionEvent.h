/*
 * Sets the payloads of the link's events at compile time: errors and messages in both directions
 * carry one string, while creating, opening and closing a connection carry nothing.
 */
#pragma once
// Bus events of the server link: what the transports report and what the game asks of them.

#include <cstdint>
#include <string>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(CONNECTION_EVENT, CONNECTION_CLOSED = 0, CONNECTION_ERROR = 1, CREATE_CONNECTION = 2,
          SEND_MESSAGE = 3, RECEIVE_MESSAGE = 4, CONNECTION_OPEN = 5);

template <>
struct EventCatalogue<CONNECTION_EVENT> {
    static consteval EventPayload PayloadOf(CONNECTION_EVENT e) {
        switch (e) {
            case CONNECTION_EVENT::CONNECTION_CLOSED:
                return Carries<>();
            case CONNECTION_EVENT::CONNECTION_ERROR:
                return Carries<std::string>();
            case CONNECTION_EVENT::CREATE_CONNECTION:
                return Carries<>();
            // SEND_MESSAGE and RECEIVE_MESSAGE carry the same type, so only the event value
            // separates outgoing text from incoming; mixing them up would still compile.
            case CONNECTION_EVENT::SEND_MESSAGE:
                return Carries<std::string>();
            case CONNECTION_EVENT::RECEIVE_MESSAGE:
                return Carries<std::string>();
            case CONNECTION_EVENT::CONNECTION_OPEN:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
