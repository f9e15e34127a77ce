#pragma once
// What every popup of the game's own has: closing hides its object. The back key closes the
// top popup through this.

#include "engine/core/Component.h"

namespace game {

class BasePopupController : public engine::Component {
public:
    virtual void ClosePopup();
};

}  // namespace game
