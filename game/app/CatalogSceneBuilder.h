#pragma once
// Builds the catalog scene: the title plate of the book shown, the carousel of books with their
// page grids, the two arrows between books and the back button to the lobby.

#include "engine/core/Scene.h"

namespace game {

class CatalogSceneBuilder {
public:
    static constexpr int kBuildIndex = 2;
    static constexpr char kName[] = "CatalogScene";

    static void Build(engine::Scene& scene);
};

}  // namespace game
