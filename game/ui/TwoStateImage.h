#pragma once
// An image that shows one of two sprites, for controls with an on and an off look.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class TwoStateImage : public engine::Component {
public:
    // Looked up on the same object when not set.
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> ActiveSprite;
    std::shared_ptr<engine::Sprite> InActiveSprite;

    void SetActive(bool active);
    // Shows one of the given sprites; the stored ones stay as they are.
    void SetActive(bool active, std::shared_ptr<engine::Sprite> activeSprite,
                   std::shared_ptr<engine::Sprite> inactiveSprite);

protected:
    void Awake() override;

private:
    engine::Image* Target();
};

}  // namespace game
