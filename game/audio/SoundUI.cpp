/*
 * Plays clickSound through AudioScript on a pointer click or direct call; without a player it
 * stays silent.
 */
#include "game/audio/SoundUI.h"

#include "game/audio/AudioScript.h"

namespace game {

void SoundUI::OnPointerClick(engine::PointerEventData& /*event*/) {
    PlaySoundClick();
}

void SoundUI::PlaySoundClick() {
    if (AudioScript::Instance) {
        AudioScript::Instance->PlaySound(clickSound);
    }
}

}  // namespace game
