#pragma once
// The lobby's sound on/off button: mutes or unmutes background and effects, shows the marker
// while the sound is off, stores the choice and reports the tap to the statistics.

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MainMenuMusicController : public engine::Component {
public:
    // Shown while the sound is off.
    engine::Ref<engine::GameObject> muteGO;
    bool mute = false;

    // Stands in for the button's animator until animators exist: answers whether its layer 0
    // is in the state "HIDDEN". Without a query the button never counts as hidden.
    void SetHiddenQuery(std::function<bool()> query) { hiddenQuery_ = std::move(query); }

    // Wired to the sound button.
    void MuteMusic();

protected:
    void Start() override;

private:
    bool IsHidden() const { return hiddenQuery_ && hiddenQuery_(); }
    void ShowMarker() const;

    std::function<bool()> hiddenQuery_;
};
