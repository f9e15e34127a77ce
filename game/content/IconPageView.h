#pragma once
// The three catalog pictures of a page: the outline thumbnail, the child's saved coloring and
// the book's frame. Shared, because the frame may arrive after the view was handed out.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace game {

struct IconPageView {
    std::string pageId;
    std::shared_ptr<engine::Sprite> icon;
    // None while the child has not colored the page.
    std::shared_ptr<engine::Sprite> coloringIcon;
    std::shared_ptr<engine::Sprite> frame;
};

}  // namespace game
