#pragma once
// Marks where the helper rests in the coloring scene: on its first frame it sends the helper
// there, a little above the marker itself.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"

namespace game {

class ColoringInsideHelperPosController : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;

    // World position, 100 canvas units above the marker.
    engine::Vector2 GetHelperCalmPosition() const;

protected:
    void Start() override;
};

}  // namespace game
