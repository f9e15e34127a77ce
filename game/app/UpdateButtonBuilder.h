#pragma once
// The update button with its description above it, hidden until the server says this
// version must be updated.

#include "engine/core/GameObject.h"

namespace game {

class UpdateButtonBuilder {
public:
    // The canvas matches the screen's height, referenceHeight canvas units; the button's middle
    // lies top units below the parent's top edge.
    static engine::GameObject* Build(engine::GameObject* parent, float referenceHeight, float top);
};

}  // namespace game
