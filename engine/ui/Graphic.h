#pragma once
// Something a canvas draws: an image, a label. It knows its colour, whether the pointer can
// hit it, and how to draw itself; the canvas calls it in hierarchy order.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
class Renderer;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    virtual void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // Null when the object was made with a plain transform.
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // Whether the pointer at a screen point (pixels, y up) lands on this graphic: it is
    // active and enabled, a raycast target, the point lies inside its rotated rectangle and
    // inside every mask above it, and no canvas group above it stops raycasts.
    virtual bool Raycast(Vector2 screenPoint) const;
    // The product of the alphas of the canvas groups at and above this object.
    float GroupAlpha() const;

    // Draws with the colour's alpha multiplied by groupAlpha.
    virtual void Draw(Renderer& renderer, float groupAlpha);

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
