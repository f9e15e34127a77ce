#pragma once
// The lobby's sound on/off button: mutes or unmutes background and effects, shows the marker
// while the sound is off, stores the choice and reports the tap to the statistics.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class MainMenuMusicController : public engine::Component {
public:
    // Shown while the sound is off.
    engine::Ref<engine::GameObject> muteGO;
    bool mute = false;

    // The button's own animator; while its first layer is in the state "HIDDEN" taps are
    // ignored. Without one the button never counts as hidden.
    engine::Ref<engine::Animator> animator;

    // Wired to the sound button.
    void MuteMusic();

protected:
    void Start() override;

private:
    bool IsHidden() const { return animator && animator->IsInState(0, "HIDDEN"); }
    void ShowMarker() const;
};

}  // namespace game
