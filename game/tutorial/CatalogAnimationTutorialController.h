#pragma once
// The pointing hand of the tutorial's catalog stage: the lobby's gesture, with the fingertip
// put where the stage says as the hand shows (the catalog's cells are laid out a few frames
// after the stage object is made).

#include <functional>

#include "game/tutorial/LobbyTutorialAnimationController.h"

namespace game {

class CatalogAnimationTutorialController : public LobbyTutorialAnimationController {
public:
    void PlayPointerAnimation(Aim pointerPos, std::function<void()> onEndAction);
};

}  // namespace game
