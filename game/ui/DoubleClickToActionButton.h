#pragma once
// A button that acts on the second tap: the first tap arms it, the second runs its click
// action (clearing the picture) and disarms it again.

#include "engine/ui/Button.h"

namespace game {

class DoubleClickToActionButton : public engine::Button {
public:
    // True while the button waits for the tap that arms it.
    bool firstClick = true;

    // The disarmed button looks inactive yet must take the arming tap; only a covering group
    // or the coloring tutorial keeps it from reacting.
    bool TakesTaps() const override;

protected:
    void Start() override;
    void OnClick() override;
};

}  // namespace game
