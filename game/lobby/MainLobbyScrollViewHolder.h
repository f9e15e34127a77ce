#pragma once
// One carousel item view and the key of the book it shows now.

#include <string>

#include "engine/ui/ScrollViewHolder.h"

namespace game {

class MenuItemController;

class MainLobbyScrollViewHolder : public engine::ScrollViewHolder {
public:
    // Copied from the item's ProductKey at each binding.
    std::string localizationKey;
    MenuItemController* item = nullptr;
};

}  // namespace game
