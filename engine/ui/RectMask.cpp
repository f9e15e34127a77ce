/*
 * Finds what masks leave of an object by walking from it up to its root and overlapping the
 * enabled masks' screen rectangles, measured afresh on each call.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectMask::screenRect() const {
    auto* rect = area_ ? area_.Get() : dynamic_cast<RectTransform*>(&transform());
    return rect ? rect->WorldRect() : Rect{};
}

bool RectMask::ClipAt(const GameObject* object, Rect& clip) {
    bool found = false;
    Rect overlap;
    for (; object; object = object->parent()) {
        RectMask* mask = object->GetComponent<RectMask>();
        if (mask && mask->enabled()) {
            overlap = found ? Intersect(overlap, mask->screenRect()) : mask->screenRect();
            found = true;
        }
    }
    if (found) {
        clip = overlap;
    }
    return found;
}

Rect RectMask::Intersect(const Rect& a, const Rect& b) {
    float left = std::max(a.x, b.x);
    float bottom = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width);
    float top = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't meet give a negative difference, which is raised to zero: spans 0..10
    // and 15..20 have left 15 and right 10, so the width is 0, not -5.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace engine
