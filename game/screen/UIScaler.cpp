/*
 * Fits the item by changing its local scale, then hands the same factors to the counter-scalers in
 * two ways: a broadcast for those already listening, and a stored value for those that wake later.
 */
#include "game/screen/UIScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Messenger.h"
#include "game/events/PopupEvent.h"
#include "game/screen/UIReverseScaler.h"

namespace game {

void UIScaler::Scale() {
    auto* own = dynamic_cast<engine::RectTransform*>(&transform());
    engine::RectTransform* target = item.Get();
    if (!own || !target) {
        engine::Log::Warning("UIScaler on " + name() + " has no item to scale");
        return;
    }
    const engine::Rect ownRect = own->rect();
    const engine::Rect itemRect = target->rect();
    if (itemRect.width == 0 || itemRect.height == 0) {
        engine::Log::Warning("UIScaler on " + name() + " cannot stretch an item of zero size");
        return;
    }
    // An own rectangle of 200 by 100 over an item of 100 by 100 gives (2, 1).
    const engine::Vector2 scale{ownRect.width / itemRect.width, ownRect.height / itemRect.height};
    target->SetLocalScale({scale.x, scale.y, 0});
    Messenger<engine::Vector2>::Broadcast(POPUP_EVENT::SCALE_UI, scale);
    UIReverseScaler::scale = scale;
}

}  // namespace game
