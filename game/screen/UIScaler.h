#pragma once
// Stretches one element to fill this element's rectangle and tells the counter-scalers, so
// that what sits inside the stretched element keeps its proportions.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UIScaler : public engine::Component {
public:
    // Set with the scene.
    engine::Ref<engine::RectTransform> item;

    // The stretch is (own width / item width, own height / item height). Without an item, or
    // with one of zero size, nothing changes: there is no finite stretch to apply.
    void Scale();
};

}  // namespace game
