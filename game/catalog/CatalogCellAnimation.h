#pragma once
// The animator controller of the catalog's page cells and interface: "SHOW" grows a cell in and
// then calls DisableAnimator, "VISIBLE" shows it at once, "REVERSED" (or the state "Reversed")
// shrinks it away. The cell's first child is the part the appear animation reveals.

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace game {

class CatalogCellAnimation {
public:
    static constexpr char kContentName[] = "Content";

    // Parsed once for the run.
    static std::shared_ptr<engine::AnimatorController> Controller();
};

}  // namespace game
