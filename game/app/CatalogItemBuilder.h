#pragma once
// Builds one book item of the catalog: a grid of page cells, each a frame around the page's
// outline thumbnail or saved coloring, with its appear animation.

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace game {

class CatalogItemBuilder {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 3;
    static constexpr int kCells = kColumns * kRows;

    // itemSize is the item's size in canvas units, which the cells are fitted to.
    static engine::GameObject* Build(engine::GameObject& parent, engine::Vector2 itemSize);
};

}  // namespace game
