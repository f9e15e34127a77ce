/*
 * Answers a tap with a log line and ignores the event data.
 */
#include "game/lobby/ParentsButton.h"

#include "engine/core/Log.h"

namespace game {

void ParentsButton::OnPointerClick(engine::PointerEventData&) {
    engine::Log::Info("The parents' page is not there yet.");
}

}  // namespace game
