#pragma once
// One pointer's event as the handlers see it. Positions are screen pixels with y going up.

#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    // 0 for the mouse, 1 + the finger's index for touches.
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    bool dragging = false;
    // The object that took the down event, the one dragging, the one under the pointer.
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* pointerCurrentRaycast = nullptr;
    // A handler that sets it stops the event going further up the hierarchy.
    bool used = false;
};

}  // namespace engine
