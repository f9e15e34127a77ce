/*
 * Hands the aim and the end action on to the inherited gesture, which does all the playing.
 */
#include "game/tutorial/CatalogAnimationTutorialController.h"

#include <utility>

namespace game {

void CatalogAnimationTutorialController::PlayPointerAnimation(Aim pointerPos,
                                                              std::function<void()> onEndAction) {
    PlayGesture(std::move(pointerPos), std::move(onEndAction));
}

}  // namespace game
