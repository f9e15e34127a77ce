/*
 * Draws the image as one quad: the local rectangle is optionally fitted to the sprite, its corners
 * go through the transform, and the renderer gets a textured or plain quad. Tint and group alpha
 * are combined before that, so an invisible image costs no corner work.
 */
#include "engine/ui/Image.h"

#include <array>

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (sprite_ && rect) {
        rect->SetSizeDelta({static_cast<float>(sprite_->rect().width),
                            static_cast<float>(sprite_->rect().height)});
    }
}

Rect Image::FitAspect(const Rect& rect, float spriteWidth, float spriteHeight) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes, before the divisions below.
    if (!(spriteWidth > 0) || !(spriteHeight > 0) || !(rect.width > 0) || !(rect.height > 0)) {
        return rect;
    }
    float spriteAspect = spriteWidth / spriteHeight;
    Rect fitted = rect;
    // The rectangle is wider than the sprite, so the height stays and the width shrinks: a square
    // sprite in 200 x 100 becomes 100 x 100, moved right by 50.
    if (rect.width / rect.height > spriteAspect) {
        fitted.width = rect.height * spriteAspect;
        fitted.x = rect.x + (rect.width - fitted.width) / 2;
    } else {
        // The width stays here: a 2:1 sprite in 100 x 200 becomes 100 x 50, moved up by 75.
        fitted.height = rect.width / spriteAspect;
        fitted.y = rect.y + (rect.height - fitted.height) / 2;
    }
    return fitted;
}

void Image::Draw(Renderer& renderer, float groupAlpha) {
    RectTransform* rect = rectTransform();
    if (!rect || (!sprite_ && !drawWithoutSprite_)) {
        return;
    }
    Color tint = color();
    tint.a *= groupAlpha;
    if (tint.a <= 0) {
        return;
    }
    Rect area = rect->rect();
    if (sprite_ && preserveAspect_) {
        area = FitAspect(area, static_cast<float>(sprite_->rect().width),
                         static_cast<float>(sprite_->rect().height));
    }
    // Local corners through the transform, so that rotation and scale carry over.
    std::array<Vector3, 4> world = {
        rect->TransformPoint({area.x, area.y, 0}),
        rect->TransformPoint({area.x, area.y + area.height, 0}),
        rect->TransformPoint({area.x + area.width, area.y + area.height, 0}),
        rect->TransformPoint({area.x + area.width, area.y, 0})};
    std::array<Vector2, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {world[i].x, world[i].y};
    }
    // A sprite that has no texture draws nothing; the plain quad is for images without a sprite,
    // which got past the first check because drawWithoutSprite_ is set.
    if (sprite_ && sprite_->texture()) {
        renderer.DrawTexture(*sprite_->texture(), sprite_->rect(), corners, tint);
    } else if (!sprite_) {
        renderer.FillQuad(corners, tint);
    }
}

}  // namespace engine
