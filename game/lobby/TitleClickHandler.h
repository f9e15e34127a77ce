#pragma once
// Opens the middle book when the child taps the lobby's title plate.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/lobby/HorizontalMainLobbyScroll.h"

namespace game {

class TitleClickHandler : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<HorizontalMainLobbyScroll> scroll;

    void OnPointerClick(engine::PointerEventData& event) override;
};

}  // namespace game
