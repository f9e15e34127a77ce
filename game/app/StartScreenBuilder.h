#pragma once
// The start screen a child sees while the game gets ready: a sunny sky over green hills,
// the game's name in bright letters and a loading label in the current language.

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace game {

class StartScreenBuilder {
public:
    // The layout is authored against the squarest screen class; the scaler fits it to others.
    static constexpr engine::Vector2 kReferenceResolution{2048, 1536};

    // Builds the run-wide interface services (pointer events, sound, the squarest screen
    // class's canvas rule) and the start screen's canvas; returns the canvas object.
    static engine::GameObject* Build();
};

}  // namespace game
