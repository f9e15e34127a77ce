#pragma once
// How the request list shows a status: its picture and the colour of the request's id.

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"

namespace game {

struct ComplaintStatusView {
    std::shared_ptr<engine::Sprite> img;
    engine::Color color;
};

}  // namespace game
