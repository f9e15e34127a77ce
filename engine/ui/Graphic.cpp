/*
 * Supplies what all graphics share: finding their rectangle and canvas, and deciding pointer hits.
 * Raycast goes through the cheap flags and groups first, then the masks, then the exact shape.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Positive when p lies to the left of the line from a to b, negative to the right, zero on it.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
    for (GameObject* object = gameObject(); object; object = object->parent()) {
        if (auto* found = object->GetComponent<Canvas>()) {
            return found;
        }
    }
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rect = rectTransform();
    if (!rect || !raycastTarget_ || !isActiveAndEnabled() ||
        !CanvasGroup::BlocksRaycastsAt(gameObject())) {
        return false;
    }
    if (Rect clip; RectMask::ClipAt(gameObject(), clip) && !clip.Contains(screenPoint)) {
        return false;
    }
    // Inside the convex quad when the point is on the same side of all four edges.
    auto corners = rect->GetWorldCorners();
    bool anyPositive = false;
    bool anyNegative = false;
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector3 a = corners[i];
        Vector3 b = corners[(i + 1) % corners.size()];
        float side = Cross({a.x, a.y}, {b.x, b.y}, screenPoint);
        // A zero sets neither flag, so a point on an edge is a hit. Either sign is accepted, so a
        // quad mirrored by a negative scale works too.
        anyPositive |= side > 0;
        anyNegative |= side < 0;
    }
    // A rectangle shrunk to a single point gives zero for all four sides and would otherwise be
    // hit from anywhere.
    Rect bounds = rect->WorldRect();
    return bounds.width > 0 && bounds.height > 0 && !(anyPositive && anyNegative);
}

float Graphic::GroupAlpha() const {
    return CanvasGroup::AlphaAt(gameObject());
}

void Graphic::Draw(Renderer& /*renderer*/, float /*groupAlpha*/) {}

}  // namespace engine
