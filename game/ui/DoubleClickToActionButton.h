#pragma once
// A button that acts on the second tap: the first tap arms it, the second runs its click
// action (clearing the picture) and disarms it again.

#include "engine/ui/Button.h"

namespace game {

class DoubleClickToActionButton : public engine::Button {
public:
    // True while the button waits for the tap that arms it.
    bool firstClick = true;

protected:
    void Start() override;
    void OnClick() override;
};

}  // namespace game
