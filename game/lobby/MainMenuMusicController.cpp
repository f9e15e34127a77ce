/*
 * Flips the sound between on and off at a tap and passes the new state on to the player, the
 * marker, the stored setting and the statistics. Each of these receivers may be absent without
 * holding up the others.
 */
#include "game/lobby/MainMenuMusicController.h"

#include "game/audio/AudioScript.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

void MainMenuMusicController::Start() {
    // On the first frame the sound player has applied the stored setting.
    mute = AudioScript::Instance && AudioScript::Instance->IsMute();
    ShowMarker();
}

// A tap while the button is hidden or during the tutorial changes nothing and is not reported.
void MainMenuMusicController::MuteMusic() {
    if (IsHidden() || TutorialContext::IsTutorialMode()) {
        return;
    }
    mute = !mute;
    if (AudioScript::Instance) {
        AudioScript::Instance->Mute(mute);
    }
    ShowMarker();
    if (PrefsStorage::Instance) {
        // The setting is stored the other way round: mute true is saved as sound on false.
        PrefsStorage::Instance->SetIsSoundOn(!mute);
    }
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddUserAction(mute ? USER_STAT_ACTION::TURN_OFF_MUSIC
                                                         : USER_STAT_ACTION::TURN_ON_MUSIC);
        StatInfoController::Instance->AddAmplitudeEvent(
            AMPLITUDE_EVENT_TYPE::CLICK_ON_SOUND_SETTINGS, {});
    }
}

void MainMenuMusicController::ShowMarker() const {
    if (engine::GameObject* marker = muteGO.Get()) {
        marker->SetActive(mute);
    }
}

}  // namespace game
