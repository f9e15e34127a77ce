#pragma once
// A button that switches the window between full screen and a window when tapped.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class FullScreenButtonController : public engine::Component {
public:
    // The button on this object unless set before the first frame.
    engine::Ref<engine::Button> button;

    void OnClick();

protected:
    void Start() override;
};

}  // namespace game
