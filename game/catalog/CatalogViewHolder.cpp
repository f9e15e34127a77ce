/*
 * Rebuilds the cell list from the root's first child in child order, skipping children without an
 * IconController; an empty root gives no cells.
 */
#include "game/catalog/CatalogViewHolder.h"

#include "engine/core/GameObject.h"

namespace game {

void CatalogViewHolder::CollectViews() {
    iconControllers.clear();
    if (!root || root->children().empty()) {
        return;
    }
    for (const auto& child : root->children()[0]->children()) {
        if (auto* cell = child->GetComponent<IconController>()) {
            iconControllers.emplace_back(cell);
        }
    }
}

}  // namespace game
