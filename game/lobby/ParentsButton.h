#pragma once
// The lobby's button for the parents' page, which is not there yet: a tap only says so.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class ParentsButton : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& event) override;
};

}  // namespace game
