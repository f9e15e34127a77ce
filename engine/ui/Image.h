#pragma once
// Shows a sprite stretched over its rectangle, or fitted inside it keeping the sprite's
// proportions, tinted by its colour.

#include <memory>

#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    // Without a sprite an image draws nothing, unless it is a plain coloured rectangle.
    bool drawWithoutSprite() const { return drawWithoutSprite_; }
    void SetDrawWithoutSprite(bool draw) { drawWithoutSprite_ = draw; }

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    // The largest rectangle of the sprite's proportions inside rect, centred in it.
    static Rect FitAspect(const Rect& rect, float spriteWidth, float spriteHeight);

    void Draw(Renderer& renderer, float groupAlpha) override;

private:
    std::shared_ptr<Sprite> sprite_;
    bool preserveAspect_ = false;
    bool drawWithoutSprite_ = false;
};

}  // namespace engine
