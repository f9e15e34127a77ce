#pragma once
// A screen-space overlay: its object's rectangle covers the screen so that world units are
// screen pixels with (0, 0) at the bottom-left corner, and its elements are laid out in
// screen size / scale factor units.

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

class Canvas : public Component {
public:
    // Sizes that are not positive are ignored: there is no screen to lay out against.
    void SetScreenSize(int width, int height);
    Rect pixelRect() const;

    float scaleFactor() const { return scaleFactor_; }
    // Factors that are not positive are ignored, for the layout would collapse or flip.
    void SetScaleFactor(float factor);

protected:
    void Awake() override;

private:
    void Apply();

    int width_ = 0;
    int height_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace engine
