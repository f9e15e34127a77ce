#pragma once
// Gives a tappable object its click sound, played on the effects channel of the sound player.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class SoundUI : public engine::Component, public engine::IPointerClickHandler {
public:
    std::shared_ptr<engine::AudioClip> clickSound;

    void OnPointerClick(engine::PointerEventData& event) override;
    void PlaySoundClick();
};

}  // namespace game
