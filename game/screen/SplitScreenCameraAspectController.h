#pragma once
// Gives the camera of a split view the shape of half the screen, side by side, following
// the screen as it changes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

class SplitScreenCameraAspectController : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
