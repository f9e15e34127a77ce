#pragma once
// One book as the game shows it: its pages in display order.

#include <memory>
#include <string>
#include <vector>

#include "game/content/ColoringPageConfig.h"

namespace game {

struct BookModel {
    std::string bookKey;
    std::vector<std::string> pageIDs;
    // Same order as pageIDs.
    std::vector<std::shared_ptr<ColoringPageConfig>> pages;
};

}  // namespace game
