#pragma once
// Builds the lobby scene: the child's book carousel under its title plate, in a sunny landscape
// with turning sun rays, sweeping glints and a drifting airship, with the sound and parents'
// buttons in the corners.

#include "engine/core/Scene.h"

namespace game {

class LobbySceneBuilder {
public:
    static constexpr int kBuildIndex = 1;
    static constexpr char kName[] = "LobbyScene";

    static void Build(engine::Scene& scene);
    // The books' title records, shared with the catalog: made by the first scene that needs them.
    static void EnsureTitleStorage();
};

}  // namespace game
