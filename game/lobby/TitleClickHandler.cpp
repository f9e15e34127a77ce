/*
 * Passes a tap on to the carousel, if there is one and this component is active.
 */
#include "game/lobby/TitleClickHandler.h"

namespace game {

void TitleClickHandler::OnPointerClick(engine::PointerEventData&) {
    if (HorizontalMainLobbyScroll* carousel = scroll.Get(); carousel && isActiveAndEnabled()) {
        carousel->OnTitleClick();
    }
}

}  // namespace game
