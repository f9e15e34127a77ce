#pragma once
// The lobby carousel's list parameters: the list's own layout, the item template, and the drag
// switch that freezes the carousel.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListParams.h"

namespace engine {
class GameObject;
}

namespace game {

class MainLobbyScrollParams : public engine::ScrollListParams {
public:
    // Makes one item view under the parent: a MenuItemController on its root, and a first child
    // that holds the book's armature.
    std::function<engine::GameObject*(engine::GameObject& parent)> itemTemplate;
    // The list these parameters drive, for the drag switch.
    engine::Ref<engine::ScrollList> list;

    void FreezeScroll();
    void UnFreezeScroll();
};

}  // namespace game
