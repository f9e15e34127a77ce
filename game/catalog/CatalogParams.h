#pragma once
// The catalog list's parameters: the list's own layout, the book item template and the drag
// switch of the list they drive.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListParams.h"

namespace game {

class CatalogParams : public engine::ScrollListParams {
public:
    // Makes one book item under the parent; its first child holds the page cells in order.
    std::function<engine::GameObject*(engine::GameObject& parent)> itemTemplate;
    engine::Ref<engine::ScrollList> list;
    // The picture elements are drawn for the cells of a wide screen; other cells scale them.
    float elementScale = 1;

    void FreezeScroll();
    void UnFreezeScroll();
    bool IsFreezedScroll() const;
};

}  // namespace game
