/*
 * Moves a content panel under its viewport by setting the panel's anchored y, from 0 at the top to
 * MaxScroll at the bottom. Drags, normalised positions and height changes all end in ScrollTo,
 * whose clamp keeps the offset in that range.
 */
#include "game/support/DialogScrollView.h"

#include <algorithm>

#include "engine/ui/PointerEventData.h"

namespace game {

namespace {

engine::RectTransform* ViewportOf(const engine::Component& component) {
    return dynamic_cast<engine::RectTransform*>(&component.transform());
}

}  // namespace

void DialogScrollView::SetContentHeight(float height) {
    if (engine::RectTransform* rect = content.Get()) {
        rect->SetSizeDelta({rect->sizeDelta().x, std::max(0.0f, height)});
        // Clamps the old offset again: content shrinking from 900 to 500 in a 400 viewport pulls
        // an offset of 300 back to 100.
        ScrollTo(rect->anchoredPosition().y);
    }
}

float DialogScrollView::MaxScroll() const {
    engine::RectTransform* viewport = ViewportOf(*this);
    engine::RectTransform* rect = content.Get();
    if (!viewport || !rect) {
        return 0;
    }
    return std::max(0.0f, rect->rect().height - viewport->rect().height);
}

void DialogScrollView::ScrollTo(float offset) {
    if (engine::RectTransform* rect = content.Get()) {
        rect->SetAnchoredPosition(
            {rect->anchoredPosition().x, std::clamp(offset, 0.0f, MaxScroll())});
    }
}

void DialogScrollView::SetVerticalNormalizedPosition(float position) {
    // With 600 to scroll, position 0.75 becomes offset 150.
    ScrollTo((1 - std::clamp(position, 0.0f, 1.0f)) * MaxScroll());
}

float DialogScrollView::verticalNormalizedPosition() const {
    const float range = MaxScroll();
    engine::RectTransform* rect = content.Get();
    // Content that fits has no range to divide by and counts as at the top.
    if (range <= 0 || !rect) {
        return 1;
    }
    return 1 - rect->anchoredPosition().y / range;
}

void DialogScrollView::OnBeginDrag(engine::PointerEventData&) {}

void DialogScrollView::OnDrag(engine::PointerEventData& event) {
    engine::RectTransform* viewport = ViewportOf(*this);
    engine::RectTransform* rect = content.Get();
    if (!viewport || !rect || viewport->rect().height <= 0) {
        return;
    }
    // Screen pixels to the viewport's own units.
    const float scale = viewport->WorldRect().height / viewport->rect().height;
    if (scale > 0) {
        // At scale 0.5, a drag of 10 pixels moves the content 20 units.
        ScrollTo(rect->anchoredPosition().y + event.delta.y / scale);
    }
}

}  // namespace game
