#pragma once
// Builds the start scene: the run-wide services that every later scene relies on, and the
// screen shown while they get ready.

#include "engine/core/Scene.h"
#include "game/app/StartSceneData.h"

namespace game {

class StartSceneBuilder {
public:
    static constexpr int kBuildIndex = 0;
    static void Build(engine::Scene& scene, const StartSceneData& data);
    // Hands the item buffer what it asks of the book configuration and the screen.
    static void SetItemBufferHooks();
};

}  // namespace game
