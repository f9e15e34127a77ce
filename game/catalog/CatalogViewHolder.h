#pragma once
// One book item of the catalog: its page cells in cell order and the book it shows.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/ScrollViewHolder.h"
#include "game/catalog/IconController.h"

namespace game {

class CatalogViewHolder : public engine::ScrollViewHolder {
public:
    // The components of the children of the item root's first child.
    std::vector<engine::Ref<IconController>> iconControllers;
    std::string BookKey;

    // Reads the cells from root.
    void CollectViews();
};

}  // namespace game
