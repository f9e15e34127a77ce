#pragma once
// The glitter over the sparkles the child painted: drawn after the painting canvas in the
// hierarchy, it twinkles over the areas of the page the sparkles brush marked, under the lines.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/paint/GlitterOverlay.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/ui/Graphic.h"

namespace game {

class GlitterCameraEffect : public engine::Graphic {
public:
    // Each step halves the overlay's resolution along both sides (0 keeps the mask's).
    int DownSample = 1;
    // The canvas the glitter lies over; without it the effect turns itself off.
    engine::Ref<engine::PaintCanvasView> view;

    // The overlay last drawn, for tests and tools.
    const engine::GlitterOverlay& overlay() const { return overlay_; }

    void Draw(engine::Renderer& renderer, float groupAlpha) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // False, after turning the effect off, when the canvas is gone.
    bool CheckView();
    // The picture of one glittering point, size pixels across.
    engine::Texture& Star(int size);
    // Draws the page's lines again over one star's screen rectangle, so that the stars
    // twinkle under the outline.
    static void DrawLinesOver(engine::Renderer& renderer, engine::Texture& lines,
                              const engine::Rect& page, const engine::Rect& star,
                              engine::Color tint);

    engine::GlitterOverlay overlay_;
    std::shared_ptr<engine::Texture> star_;
};

}  // namespace game
