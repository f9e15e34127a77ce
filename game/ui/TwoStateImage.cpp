/*
 * Puts one of two sprites on an image; the short SetActive hands the stored pair to the long one.
 */
#include "game/ui/TwoStateImage.h"

#include <utility>

namespace game {

void TwoStateImage::Awake() {
    // Only an early lookup: SetActive calls Target() itself and so also works before the object
    // wakes.
    Target();
}

engine::Image* TwoStateImage::Target() {
    if (!image) {
        image = GetComponent<engine::Image>();
    }
    return image.Get();
}

void TwoStateImage::SetActive(bool active) {
    SetActive(active, ActiveSprite, InActiveSprite);
}

void TwoStateImage::SetActive(bool active, std::shared_ptr<engine::Sprite> activeSprite,
                              std::shared_ptr<engine::Sprite> inactiveSprite) {
    if (engine::Image* target = Target()) {
        target->SetSprite(active ? std::move(activeSprite) : std::move(inactiveSprite));
    }
}

}  // namespace game
