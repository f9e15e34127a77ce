/*
 * Draws each coordinate between half the object's size and the canvas size less that half.
 */
#include "game/core/PositionUtil.h"

#include "engine/core/Random.h"

namespace game {

engine::Vector2 PositionUtil::GetRandomPosInCanvasRect(engine::Rect canvasPixelRect,
                                                       engine::Vector2 ObjectRectSize) {
    float halfWidth = ObjectRectSize.x / 2;
    float halfHeight = ObjectRectSize.y / 2;
    // A canvas 800 wide and an object 100 wide give x from 50 to 750.
    float width = canvasPixelRect.width - halfWidth;
    float height = canvasPixelRect.height - halfHeight;
    return {engine::Random::Range(halfWidth, width), engine::Random::Range(halfHeight, height)};
}

}  // namespace game
