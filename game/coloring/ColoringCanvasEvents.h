#pragma once
// Tells the coloring screen what happens on the canvas: strokes that move slide the panels away
// and back, a finished stroke reaches the tutorial and the finger animation, and a save request
// on the bus saves the picture and announces the new icon.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/paint/PaintCanvasView.h"

namespace game {

class ColoringCanvasEvents : public engine::Component {
public:
    engine::Ref<engine::PaintCanvasView> view;
    // Whether a finished stroke plays the finger animation and tells the tutorial.
    bool endAnimationAllowed = true;

    void OnSaveChanges();

protected:
    void Start() override;

private:
    void OnStrokeBegan();
    void OnStrokeMoved();
    void OnStrokeEnded(engine::Vector2 screenPoint);

    // Whether the stroke under way has sent the panels away.
    bool panelsHidden_ = false;
};

}  // namespace game
