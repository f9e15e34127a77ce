#pragma once
// Random placement of an object inside the screen.

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace game {

class PositionUtil {
public:
    // A random position, in the canvas's pixels, for an object of the given size that keeps
    // at least half the object inside the canvas rectangle.
    static engine::Vector2 GetRandomPosInCanvasRect(engine::Rect canvasPixelRect,
                                                    engine::Vector2 ObjectRectSize);
};

}  // namespace game
