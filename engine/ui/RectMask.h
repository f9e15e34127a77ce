#pragma once
// Clips the drawing and the pointer hits of its object's subtree to the object's rectangle, as
// a scrolling list's viewport needs. Masks inside masks clip to the overlap of their rectangles.

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class RectMask : public Component {
public:
    // The screen rectangle it lets through: the bounds of its rectangle, so a rotated mask clips
    // to its upright bounds. Empty when the object has no RectTransform.
    Rect screenRect() const;
    // Another object's rectangle to let through instead of its own: an input field's label
    // scrolls, and what shows of it is what lies inside the field.
    RectTransform* area() const { return area_.Get(); }
    void SetArea(RectTransform* area) { area_ = area; }

    // Narrows clip to the enabled masks at and above the object; false when there are none, and
    // clip is left as it was.
    static bool ClipAt(const GameObject* object, Rect& clip);
    // The overlap of two rectangles, empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b);

private:
    Ref<RectTransform> area_;
};

}  // namespace engine
