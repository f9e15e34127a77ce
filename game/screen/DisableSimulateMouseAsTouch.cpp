/*
 * Turns off the engine's simulated mouse input once, at Start.
 */
#include "game/screen/DisableSimulateMouseAsTouch.h"

#include "engine/input/Input.h"

namespace game {

void DisableSimulateMouseAsTouch::Start() {
    engine::Input::SetSimulateMouseWithTouches(false);
}

}  // namespace game
