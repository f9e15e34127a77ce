#pragma once
// One piece of the burst where a finger leaves the page: what to show, where it flies, and
// whether it spins on its way.

#include "engine/core/Template.h"
#include "engine/core/Vector2.h"

namespace game {

struct FingerUpAnimView {
    // Its copies carry an image, whose alpha the burst fades.
    engine::Template templ;
    engine::Vector2 moveDirection;
    bool rotation = false;
};

}  // namespace game
