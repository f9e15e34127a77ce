/*
 * Works out the helper's resting point from this marker's position and broadcasts it once, from
 * Start, with the COLORING_INSIDE strategy.
 */
#include "game/helper/ColoringInsideHelperPosController.h"

#include "game/core/Messenger.h"
#include "game/events/HelperEvents.h"

namespace game {

namespace {

constexpr float kAboveMarker = 100;

}  // namespace

engine::Vector2 ColoringInsideHelperPosController::GetHelperCalmPosition() const {
    const engine::Vector3 position = transform().position();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The offset follows the canvas scale: 150 pixels at scale 1.5, 100 without a canvas.
    return {position.x, position.y + kAboveMarker * scale};
}

void ColoringInsideHelperPosController::Start() {
    Messenger<HELPER_STRATEGY, engine::Vector2>::Broadcast(
        HELPER_EVENTS::INIT_HELPER, HELPER_STRATEGY::COLORING_INSIDE, GetHelperCalmPosition());
}

}  // namespace game
