/*
 * Switches the list's dragging on and off; dragEnabled remembers the choice and answers for it
 * while no list is set.
 */
#include "game/catalog/CatalogParams.h"

namespace game {

void CatalogParams::FreezeScroll() {
    dragEnabled = false;
    if (list) {
        list->SetDragEnabled(false);
    }
}

void CatalogParams::UnFreezeScroll() {
    dragEnabled = true;
    if (list) {
        list->SetDragEnabled(true);
    }
}

bool CatalogParams::IsFreezedScroll() const {
    return list ? !list->dragEnabled() : !dragEnabled;
}

}  // namespace game
