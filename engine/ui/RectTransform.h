#pragma once
// The transform of an interface element: a rectangle placed by anchors in its parent's
// rectangle, a pivot and a size, kept in step with the plain transform's local position.

#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { HORIZONTAL = 0, VERTICAL = 1 };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);
    // The pivot's offset from the anchor reference point; read from the local position, so
    // moving the element through Transform moves it here too.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Bottom-left, top-left, top-right, bottom-right, with scale and rotation applied.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners; in screen pixels under a canvas.
    Rect WorldRect() const;

protected:
    void Awake() override;

private:
    // Parents without a rectangle count as a zero-size rectangle at their position.
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    void Place(Vector2 anchoredPosition);
    // Changes that resize or move this rectangle re-place the element and every descendant
    // element so that their anchored positions stay as they were.
    template <class Change>
    void Relayout(Change change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    bool placed_ = false;
};

}  // namespace engine
