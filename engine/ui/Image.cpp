/*
 * Draws a sprite or a plain coloured quad into the rectangle of its transform. Draw settles the
 * tint and the area, then takes one of three paths: nine parts through DrawSliced, one textured
 * quad, or a flat fill. Fitting and slicing are worked out in local units, and Corners applies the
 * transform last.
 */
#include "engine/ui/Image.h"

#include <algorithm>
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
    // Written as negated tests so that NaN is caught too; both divisions below then have a divisor
    // above zero.
    if (!(spriteWidth > 0) || !(spriteHeight > 0) || !(rect.width > 0) || !(rect.height > 0)) {
        return rect;
    }
    float spriteAspect = spriteWidth / spriteHeight;
    Rect fitted = rect;
    // An area relatively wider than the sprite keeps its height and is narrowed. For a 200 x 100
    // area and a 50 x 50 sprite, 2 > 1 gives a width of 100, moved right by 50.
    if (rect.width / rect.height > spriteAspect) {
        fitted.width = rect.height * spriteAspect;
        fitted.x = rect.x + (rect.width - fitted.width) / 2;
    } else {
        fitted.height = rect.width / spriteAspect;
        fitted.y = rect.y + (rect.height - fitted.height) / 2;
    }
    return fitted;
}

namespace {

// Local corners through the transform, so that rotation and scale carry over.
std::array<Vector2, 4> Corners(RectTransform& rect, const Rect& area) {
    // Clockwise from the bottom left, y up.
    const std::array<Vector3, 4> world = {
        rect.TransformPoint({area.x, area.y, 0}),
        rect.TransformPoint({area.x, area.y + area.height, 0}),
        rect.TransformPoint({area.x + area.width, area.y + area.height, 0}),
        rect.TransformPoint({area.x + area.width, area.y, 0})};
    std::array<Vector2, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {world[i].x, world[i].y};
    }
    return corners;
}

}  // namespace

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
    // Keeping the proportions wins over slicing. A sprite that has no texture matches no branch
    // and draws nothing.
    if (sprite_ && sprite_->texture() && slicedBorder_ > 0 && !preserveAspect_) {
        DrawSliced(renderer, area, tint);
    } else if (sprite_ && sprite_->texture()) {
        renderer.DrawTexture(*sprite_->texture(), sprite_->rect(), Corners(*rect, area), tint);
    } else if (!sprite_) {
        renderer.FillQuad(Corners(*rect, area), tint);
    }
}

void Image::SetSlicedBorder(int border, float drawnBorder) {
    slicedBorder_ = std::max(0, border);
    drawnBorder_ = std::max(0.0f, drawnBorder);
}

// Relies on Draw having checked the sprite, its texture and the transform.
void Image::DrawSliced(Renderer& renderer, const Rect& area, Color tint) const {
    const PixelRect& source = sprite_->rect();
    // At most half the area, so that opposite corners meet but do not overlap: a drawn border of
    // 20 on an area 30 wide becomes 15.
    const float drawn = std::min({drawnBorder_, area.width / 2, area.height / 2});
    const int border = std::min({slicedBorder_, source.width / 2, source.height / 2});
    // Four cuts bound three columns: an area 100 wide from 0 with a drawn border of 5 is cut at 0,
    // 5, 95 and 100.
    const std::array<float, 4> xs = {area.x, area.x + drawn, area.x + area.width - drawn,
                                     area.x + area.width};
    const std::array<float, 4> ys = {area.y, area.y + drawn, area.y + area.height - drawn,
                                     area.y + area.height};
    const std::array<int, 4> us = {source.x, source.x + border, source.x + source.width - border,
                                   source.x + source.width};
    // Pixel rows count from the top, the rectangle's from the bottom.
    const std::array<int, 4> vs = {source.y + source.height, source.y + source.height - border,
                                   source.y + border, source.y};
    RectTransform& rect = *rectTransform();
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            // vs falls as the row rises, so vs[row + 1] is the upper pixel edge of the part.
            const PixelRect part{us[column], vs[row + 1], us[column + 1] - us[column],
                                 vs[row] - vs[row + 1]};
            const Rect quad{xs[column], ys[row], xs[column + 1] - xs[column],
                            ys[row + 1] - ys[row]};
            if (!part.empty() && quad.width > 0 && quad.height > 0) {
                renderer.DrawTexture(*sprite_->texture(), part, Corners(rect, quad), tint);
            }
        }
    }
}

}  // namespace engine
