#pragma once
// The child data form popup: the child's gender and age group as two rows of choices, the
// error line, the send button and the privacy policy link.

#include "engine/core/GameObject.h"

namespace game {

class ChildDataPopupBuilder {
public:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
