#pragma once
// Builds the coloring scene: the selected page on the painting canvas filling the screen, the
// instrument bar on the left, the palette strip on the right and the control buttons along
// the top, each on a panel that slides away while the child paints.

#include "engine/core/Scene.h"

namespace game {

class ColoringSceneBuilder {
public:
    static constexpr int kBuildIndex = 3;
    static constexpr char kName[] = "ColoringScene";
    // The package bundle of the screen's button pictures.
    static constexpr char kArtBundle[] = "coloring";

    static void Build(engine::Scene& scene);
};

}  // namespace game
