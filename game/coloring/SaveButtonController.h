#pragma once
// The save button of the coloring screen: asks the canvas to save the picture and its icon,
// and then stays off for the rest of the scene, except in the tutorial. Where asked to, it
// bounces and clicks once the save it asked for has succeeded, and stays still after a failure.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "game/content/ColoringPageConfig.h"

namespace game {

class SaveButtonController : public engine::Component {
public:
    // The bounce: how long it lasts and how far the button grows at its peak.
    static constexpr float kBounceSeconds = 0.3f;
    static constexpr float kBounceScale = 1.2f;

    // The button on this object unless set before the first frame.
    engine::Ref<engine::Button> button;
    // Whether a successful save is signed with a bounce and savedSound.
    bool signWhenSaved = false;
    // Whether the button is switched off once it asked for a save; a button that leaves the
    // scene after its save stays on, so that it can be tapped again when it did not leave.
    bool staysOffAfterSave = true;
    std::shared_ptr<engine::AudioClip> savedSound;

    void OnSaveChanges();

protected:
    void Start() override;

private:
    void OnIconChanged(const std::shared_ptr<ColoringPageConfig>& page);
    void OnIconSaved();
    engine::Routine Bounce();

    // A save this button asked for is under way.
    bool awaitingSave_ = false;
    engine::Vector3 restScale_{1, 1, 1};
    engine::RoutineHandle bounce_;
};

}  // namespace game
