#pragma once
// The save button of the coloring screen: asks the canvas to save the picture and its icon,
// and then stays off for the rest of the scene, except in the tutorial.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class SaveButtonController : public engine::Component {
public:
    // The button on this object unless set before the first frame.
    engine::Ref<engine::Button> button;

    void OnSaveChanges();

protected:
    void Start() override;
};

}  // namespace game
