#pragma once
// A button that leaves the coloring screen for another scene, forgetting the chosen page.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class OpenSceneOnClickController : public engine::Component {
public:
    std::string SceneName;
    // The button on this object unless set before the first frame.
    engine::Ref<engine::Button> button;

    void OnClick();

protected:
    void Start() override;
};

}  // namespace game
