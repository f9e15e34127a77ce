#pragma once
// A screen-space overlay: its object's rectangle covers the screen so that world units are
// screen pixels with (0, 0) at the bottom-left corner, and its elements are laid out in
// screen size / scale factor units. A canvas inside another canvas is drawn as part of it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

class Graphic;
class Renderer;

class Canvas : public Component {
public:
    struct DrawItem {
        Graphic* graphic = nullptr;
        float groupAlpha = 1;
        // The screen rectangle the masks above let through, when there are any.
        bool clipped = false;
        Rect clip;
    };

    // Sizes that are not positive are ignored: there is no screen to lay out against.
    void SetScreenSize(int width, int height);
    Rect pixelRect() const;

    float scaleFactor() const { return scaleFactor_; }
    // Factors that are not positive are ignored, for the layout would collapse or flip.
    void SetScaleFactor(float factor);

    // Root canvases draw in ascending order; equal orders keep the order they were enabled.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool isRootCanvas() const;

    // The active, enabled graphics below this canvas in drawing order (depth first, children
    // by sibling index), each with the alpha of the canvas groups and the clip of the masks
    // above it.
    void CollectGraphics(std::vector<DrawItem>& out) const;
    // The enabled root canvases, in drawing order.
    static std::vector<Canvas*> RootCanvases();
    // Draws every root canvas, setting the renderer's clip wherever it changes between items.
    static void RenderAll(Renderer& renderer);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows the device screen when it changes, which the window does when it is resized;
    // a size set by hand stays until then.
    void LateUpdate() override;

private:
    void Apply();

    int width_ = 0;
    int height_ = 0;
    float scaleFactor_ = 1;
    int sortingOrder_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
};

}  // namespace engine
