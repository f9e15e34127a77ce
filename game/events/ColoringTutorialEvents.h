/*
 * Gives all ten signals of the coloring tutorial an empty payload, settled during compilation
 * because PayloadOf is consteval. Each value has its own return, so one event can be given
 * arguments without touching its neighbours.
 */
#pragma once
// Bus events of the coloring stage of the first-run tutorial, without arguments.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

// USER_END_PAINT here is a different event from HELPER_EVENTS::USER_END_PAINT: the enum types
// differ, and so do the values, 9 here and 1 there.
GAME_ENUM(COLORING_TUTORIAL_EVENTS, INSTRUMENT_AUDIO = 0, COLOR_AUDIO = 1, CANVAS_AUIDO = 2,
          RUN_INSTRUMENTS_IDLE_TIMER = 3, RUN_COLOR_IDLE_TIMER = 4, RUN_CANVAS_IDLE_TIMER = 5,
          INSTRUMENT_POINTER = 6, COLOR_POINTER = 7, CANVAS_ANIMATION = 8, USER_END_PAINT = 9);

template <>
struct EventCatalogue<COLORING_TUTORIAL_EVENTS> {
    static consteval EventPayload PayloadOf(COLORING_TUTORIAL_EVENTS e) {
        switch (e) {
            case COLORING_TUTORIAL_EVENTS::INSTRUMENT_AUDIO:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::COLOR_AUDIO:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::CANVAS_AUIDO:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::RUN_INSTRUMENTS_IDLE_TIMER:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::RUN_COLOR_IDLE_TIMER:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::RUN_CANVAS_IDLE_TIMER:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::INSTRUMENT_POINTER:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::COLOR_POINTER:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::CANVAS_ANIMATION:
                return Carries<>();
            case COLORING_TUTORIAL_EVENTS::USER_END_PAINT:
                return Carries<>();
        }
        // The switch has no default, so a compiler that warns about unhandled enumerators can
        // point out a new value that lacks a case.
        return NotOnTheBus();
    }
};

}  // namespace game
