/*
 * Sets the element's scale when it is enabled and again in every late update, so later changes of
 * either rectangle are followed.
 */
#include "game/ui/FitToParent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void FitToParent::OnEnable() {
    Fit();
}

void FitToParent::LateUpdate() {
    Fit();
}

void FitToParent::Fit() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    auto* parent = rect ? dynamic_cast<engine::RectTransform*>(rect->parent()) : nullptr;
    if (!parent) {
        return;
    }
    const engine::Rect own = rect->rect();
    const engine::Rect room = parent->rect();
    if (own.width <= 0 || own.height <= 0) {
        return;
    }
    // The tighter side decides and 1 is the cap: 1000x500 in a 500x500 parent gives min(1, 0.47,
    // 0.94) = 0.47.
    const float scale =
        std::min({1.0f, room.width * share / own.width, room.height * share / own.height});
    rect->SetLocalScale({scale, scale, 1});
}

}  // namespace game
