#pragma once
// One chat bubble of a support conversation: the parent's on the right, the support team's on
// the left, sized to its text over two frames, wrapping text that would be wider than the
// conversation allows. Says DIALOG_IATEM_SIZE_UPDATED when its size is final.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/platform/IPoolable.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "protocol/ComplaintMessageView.h"

namespace game {

class SupportDialogItemScript : public engine::Component, public engine::IPoolable {
public:
    // Room the bubble leaves beside it, so that a long text wraps.
    static constexpr float kSideRoom = 400;
    static constexpr engine::Vector2 kBubblePadding{50, 10};
    static constexpr float kTextMargin = 40;
    static constexpr float kInfoGap = 20;
    static constexpr float kWrapMeasure = 0.96f;

    // Set with the template: the item is this object; the bubble holds the background and
    // the message text; the info row holds the author and the date.
    engine::Ref<engine::RectTransform> bubble;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::RectTransform> infoRow;
    engine::Ref<engine::Text> authorText;
    engine::Ref<engine::Text> dateText;

    bool sized = false;

    void SetMessage(const protocol::ComplaintMessageView& messageView,
                    std::shared_ptr<engine::Sprite> backgroundSprite);

    void OnDespawn() override;

private:
    static engine::Routine SizeItself(engine::Ref<SupportDialogItemScript> self);
    engine::RectTransform& Item() const;
    float ParentWidth() const;

    engine::RoutineHandle sizing_;
};

}  // namespace game
