/*
 * Lays out a rectangle from its parent's: anchors are fractions of the parent's rectangle,
 * sizeDelta_ is added to the span between them, and the local position puts the pivot in place.
 * Sizes are computed on demand, but the position is stored, so a change of anchors, pivot or size
 * goes through Relayout to place this element and its descendants again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

RectTransform* RectOf(const GameObject* object) {
    return object ? dynamic_cast<RectTransform*>(&object->transform()) : nullptr;
}

void CollectPlacements(RectTransform& element,
                       std::vector<std::pair<RectTransform*, Vector2>>& placements) {
    placements.emplace_back(&element, element.anchoredPosition());
    for (auto& child : element.gameObject()->children()) {
        // A child with a plain transform ends the walk on its branch, so nothing below it is
        // collected.
        if (RectTransform* childRect = RectOf(child.get())) {
            CollectPlacements(*childRect, placements);
        }
    }
}

}  // namespace

void RectTransform::Awake() {
    // An element already given a position before it wakes keeps it.
    if (!placed_) {
        Place({});
    }
}

Rect RectTransform::ParentRect() const {
    // During its own creation the parent's transform is already set, this object's is not.
    RectTransform* parentRect = RectOf(gameObject()->parent());
    // Without a parent rectangle the reference point is zero, and the anchored position equals the
    // local one.
    return parentRect ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    // The pivot picks the point between the anchors. With a parent from -100 to 100, anchors 0 and
    // 1 and pivot 0.5, that is -100 + 0.5 * 200 = 0.
    return {p.x + Lerp(anchorMin_.x, anchorMax_.x, pivot_.x) * p.width,
            p.y + Lerp(anchorMin_.y, anchorMax_.y, pivot_.y) * p.height};
}

Vector2 RectTransform::anchoredPosition() const {
    return localPosition().xy() - AnchorReference();
}

void RectTransform::Place(Vector2 anchoredPosition) {
    Vector2 at = AnchorReference() + anchoredPosition;
    // Layout works in x and y; the depth set by others is kept.
    SetLocalPosition({at.x, at.y, localPosition().z});
    placed_ = true;
}

template <class Change>
void RectTransform::Relayout(Change change) {
    std::vector<std::pair<RectTransform*, Vector2>> placements;
    // Anchored positions are derived from the current layout, so they must be read before the
    // change; afterwards the old values could not be recovered.
    CollectPlacements(*this, placements);
    change();
    // Parents come before their children, so each child is placed in its parent's new rect.
    for (auto& [element, anchored] : placements) {
        element->Place(anchored);
    }
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    Relayout([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Relayout([&] { anchorMax_ = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot) {
    Relayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 size) {
    Relayout([&] { sizeDelta_ = size; });
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // The children's local positions are relative to this pivot, so they follow unchanged.
    Place(position);
}

Rect RectTransform::rect() const {
    Rect p = ParentRect();
    // With a parent 200 wide, anchors 0 and 1 and a delta of -20 the width is 180. When both
    // anchors are equal, the delta is the width itself.
    float width = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float height = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    // The origin of the local space is the pivot: width 180 with pivot 0.5 starts at x = -90.
    return {-pivot_.x * width, -pivot_.y * height, width, height};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect p = ParentRect();
    Vector2 delta = sizeDelta_;
    if (axis == Axis::HORIZONTAL) {
        // Solves the width formula of rect() for the delta: for 150 in a parent 200 wide,
        // stretched from 0 to 1, it is -50.
        delta.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    float right = r.x + r.width;
    float top = r.y + r.height;
    // Goes round the edge from bottom left through top left and top right to bottom right;
    // Graphic::Raycast relies on neighbours in the array sharing an edge.
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, top, 0}),
            TransformPoint({right, top, 0}), TransformPoint({right, r.y, 0})};
}

Rect RectTransform::WorldRect() const {
    auto corners = GetWorldCorners();
    // Starts from a real corner, as starting from zero would stretch the bounds to the origin. A
    // square of side 10 turned by 45 degrees gets bounds of about 14.1.
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
