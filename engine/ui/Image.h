#pragma once
// Shows a sprite stretched over its rectangle, fitted inside it keeping the sprite's
// proportions, or sliced in nine so that its corners keep their size; tinted by its colour.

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

    // Draws the sprite in nine parts: corners of `border` pixels drawn `drawnBorder` units
    // square, edges stretched along their side, the middle stretched both ways; a rounded plate
    // stays round at any size. The corners shrink to fit a smaller rectangle. 0 stretches the
    // whole sprite, as does keeping the sprite's proportions.
    int slicedBorder() const { return slicedBorder_; }
    void SetSlicedBorder(int border, float drawnBorder);

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    // The largest rectangle of the sprite's proportions inside rect, centred in it.
    static Rect FitAspect(const Rect& rect, float spriteWidth, float spriteHeight);

    void Draw(Renderer& renderer, float groupAlpha) override;

private:
    void DrawSliced(Renderer& renderer, const Rect& area, Color tint) const;

    std::shared_ptr<Sprite> sprite_;
    int slicedBorder_ = 0;
    float drawnBorder_ = 0;
    bool preserveAspect_ = false;
    bool drawWithoutSprite_ = false;
};

}  // namespace engine
