/*
 * Changes an engine-wide input setting and does not restore it afterwards.
 */
#include "game/screen/DisableSimulateMouseAsTouch.h"

#include "engine/input/Input.h"

void DisableSimulateMouseAsTouch::Start() {
    engine::Input::SetSimulateMouseWithTouches(false);
}
