/*
 * Keeps the drag flag and the live list in step; without a list only the flag changes.
 */
#include "game/lobby/MainLobbyScrollParams.h"

namespace game {

void MainLobbyScrollParams::FreezeScroll() {
    dragEnabled = false;
    if (engine::ScrollList* scrollList = list.Get()) {
        scrollList->SetDragEnabled(false);
    }
}

void MainLobbyScrollParams::UnFreezeScroll() {
    dragEnabled = true;
    if (engine::ScrollList* scrollList = list.Get()) {
        scrollList->SetDragEnabled(true);
    }
}

}  // namespace game
