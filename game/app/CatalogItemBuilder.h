#pragma once
// Builds one book item of the catalog: a grid of page cells, each a frame around the page's
// outline thumbnail or saved coloring, with its appear animation.

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace game {

class CatalogItemBuilder {
public:
    static constexpr int kCells = 15;

    struct Grid {
        int columns = 5;
        int rows = 3;
    };

    // Five across on a wide screen; on a tall one whichever of the narrower grids gives the
    // larger cells. itemSize is the item's size in canvas units.
    static Grid GridFor(engine::Vector2 itemSize, bool portrait);
    // The size of one page cell, shaped like the screen's saved colorings.
    static engine::Vector2 CellSize(engine::Vector2 itemSize, Grid grid);
    static engine::GameObject* Build(engine::GameObject& parent, engine::Vector2 itemSize,
                                     Grid grid);
};

}  // namespace game
