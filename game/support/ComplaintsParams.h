#pragma once
// The request list's parameters: the list's own layout and the row template.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollListParams.h"

namespace game {

class ComplaintsParams : public engine::ScrollListParams {
public:
    // Makes one row under the parent. Its children, in order: status image, title text,
    // close-request image, id text, date text, delete image; a click sound on the row itself.
    std::function<engine::GameObject*(engine::GameObject& parent)> itemTemplate;
    // A topic longer than its row has room for is cut short at this size.
    int titleFontSize = 44;
};

}  // namespace game
