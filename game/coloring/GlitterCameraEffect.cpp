/*
 * Turns the canvas's glitter mask into a small overlay of lit points and draws each point as one
 * star. Draw refreshes the overlay, maps its cells onto the page's screen rectangle, and after
 * each star repeats the outline over the spot it covered. Every update checks that the canvas
 * still exists and otherwise switches the effect off. The overlay and the star picture are dropped
 * on disabling and made again by the next draw that needs them.
 */
#include "game/coloring/GlitterCameraEffect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/paint/GlitterStars.h"
#include "engine/render/Renderer.h"

namespace game {

void GlitterCameraEffect::Awake() {
    // The glitter lies over the canvas; the pointer must reach the canvas through it.
    SetRaycastTarget(false);
}

void GlitterCameraEffect::Start() {
    CheckView();
}

void GlitterCameraEffect::Update() {
    CheckView();
}

void GlitterCameraEffect::OnDisable() {
    overlay_.Release();
    star_.reset();
}

bool GlitterCameraEffect::CheckView() {
    if (view) {
        return true;
    }
    engine::Log::Warning(
        "GlitterCameraEffect: there is no canvas to glitter over; it is turned off");
    SetEnabled(false);
    return false;
}

engine::Texture& GlitterCameraEffect::Star(int size) {
    // The picture is kept from frame to frame and remade only when the size changes, for instance
    // when the page is shown larger.
    if (!star_ || star_->width() != size) {
        star_ = std::make_shared<engine::Texture>("glitter star", size, size,
                                                  engine::GlitterStars::Pixels(size));
    }
    return *star_;
}

void GlitterCameraEffect::DrawLinesOver(engine::Renderer& renderer, engine::Texture& lines,
                                        const engine::Rect& page, const engine::Rect& star,
                                        engine::Color tint) {
    // The outline picture is the page's rectangle texel for pixel, rows from the top.
    const float pageTop = page.y + page.height;
    // Screen y grows upwards but texture rows count down from the page's top. With the page's top
    // at 700, a star from y 640 to 660 covers rows 40 to 60. Clamping keeps a star that hangs over
    // the page's edge within the picture.
    const int left = std::max(0, static_cast<int>(star.x - page.x));
    const int right = std::min(lines.width(), static_cast<int>(star.x + star.width - page.x));
    const int top = std::max(0, static_cast<int>(pageTop - (star.y + star.height)));
    const int bottom = std::min(lines.height(), static_cast<int>(pageTop - star.y));
    if (right <= left || bottom <= top) {
        return;
    }
    // The corners are worked out from the clamped texels, not from the star, so a cut-off piece
    // still maps one texel to one pixel.
    const float x0 = page.x + static_cast<float>(left);
    const float x1 = page.x + static_cast<float>(right);
    const float y0 = pageTop - static_cast<float>(bottom);
    const float y1 = pageTop - static_cast<float>(top);
    renderer.DrawTexture(lines, {left, top, right - left, bottom - top},
                         {engine::Vector2{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, tint);
}

void GlitterCameraEffect::Draw(engine::Renderer& renderer, float groupAlpha) {
    engine::PaintCanvasView* canvasView = view.Get();
    engine::Color tint = color();
    tint.a *= groupAlpha;
    if (!canvasView || !canvasView->isActiveAndEnabled() || tint.a <= 0) {
        return;
    }
    const engine::PaintCanvas& canvas = canvasView->canvas();
    // The order matters: the overlay is updated only when there is a page to take the mask from.
    if (!canvas.hasPage() || !overlay_.Update(canvas.glitter(), engine::Time::time(), DownSample)) {
        return;
    }
    // Each lit point of the overlay is drawn as a star of whole pixels at its place, rather
    // than the overlay stretched over the page: the points are few, and a star of one size is
    // drawn texel for pixel, where a stretched overlay would be resampled whole at every step.
    const engine::Texture& overlay = *overlay_.texture();
    const engine::Rect page = canvasView->PageScreenRect();
    // The canvas pixels one overlay cell spans along a side. If that is 4, a layer 1000 wide shown
    // 500 wide on screen gives cells 2 screen pixels wide.
    const float pagePixels =
        static_cast<float>(canvas.glitter().scale() * overlay_.cellsPerPixel());
    const float cellWidth = page.width * pagePixels / static_cast<float>(canvas.layer().width());
    const float cellHeight = page.height * pagePixels / static_cast<float>(canvas.layer().height());
    const int size = engine::GlitterStars::Size(std::max(cellWidth, cellHeight));
    engine::Texture& star = Star(size);
    const float top = page.y + page.height;
    engine::Texture* lines = canvasView->OutlinePicture().get();
    // The lines follow the group's alpha but not this graphic's colour, so tinting the glitter
    // leaves them as they are.
    const engine::Color lineTint{1, 1, 1, groupAlpha};
    // Four bytes a point, rows from the top. The pointer moves on in the loop header, so skipping
    // a dim point keeps it in step with x.
    const uint8_t* pixels = overlay.pixels().data();
    for (int y = 0; y < overlay.height(); ++y) {
        for (int x = 0; x < overlay.width(); ++x, pixels += 4) {
            if (pixels[3] < engine::GlitterStars::kDimmest) {
                continue;
            }
            // The star is centred on its cell and snapped to whole pixels: cell 3 of width 10 with
            // a star of 7 starts at 31.5, rounded to 32.
            const float left = std::round(page.x + (static_cast<float>(x) + 0.5f) * cellWidth -
                                          static_cast<float>(size) / 2);
            const float bottom = std::round(top - (static_cast<float>(y) + 0.5f) * cellHeight -
                                            static_cast<float>(size) / 2);
            const float right = left + static_cast<float>(size);
            const float upper = bottom + static_cast<float>(size);
            const engine::Color light{pixels[0] / 255.0f, pixels[1] / 255.0f, pixels[2] / 255.0f,
                                      pixels[3] / 255.0f};
            renderer.DrawTexture(
                star, {0, 0, size, size},
                {engine::Vector2{left, bottom}, {left, upper}, {right, upper}, {right, bottom}},
                light * tint);
            if (lines) {
                // Done after each star, so where a later star overlaps an earlier one the lines
                // still end up on top.
                DrawLinesOver(renderer, *lines, page, {left, bottom, right - left, upper - bottom},
                              lineTint);
            }
        }
    }
}

}  // namespace game
