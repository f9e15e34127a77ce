#pragma once
// The parents' support popup: the two request tabs, the request list, the new-request form and
// the conversation, laid out for a wide or an upright screen.

#include "engine/core/GameObject.h"

namespace game {

class SupportPopupBuilder {
public:
    // The template name of one chat bubble, registered with the first popup built.
    static constexpr const char* kBubbleTemplate = "SupportDialogItem";

    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
