#pragma once
// The view a scene is seen through. The interface draws in screen space; the camera's
// aspect matters to the split views that show two halves of the screen side by side.

#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    // Width over height of what the camera shows.
    float aspect() const { return aspect_; }
    void SetAspect(float aspect) { aspect_ = aspect; }

private:
    float aspect_ = 4.0f / 3.0f;
};

}  // namespace engine
