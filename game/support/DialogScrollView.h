#pragma once
// The conversation's scrolling: a content panel, as tall as the bubbles in it, that a finger
// drags up and down under the viewport this sits on. Positions are normalised as lists have
// them: 1 shows the top of the content, 0 its bottom.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

class DialogScrollView : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler {
public:
    // Set with the popup: anchored along the viewport's top edge, pivot at its top.
    engine::Ref<engine::RectTransform> content;

    void SetContentHeight(float height);
    void SetVerticalNormalizedPosition(float position);
    float verticalNormalizedPosition() const;

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;

private:
    float MaxScroll() const;
    void ScrollTo(float offset);
};

}  // namespace game
