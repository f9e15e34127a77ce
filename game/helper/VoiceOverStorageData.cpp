/*
 * Copies each public field into its private twin; before Init the getters give null clips and an
 * empty joy list, and later field changes stay unseen until it runs again.
 */
#include "game/helper/VoiceOverStorageData.h"

namespace game {

void VoiceOverStorageData::Init() {
    voiceStart_ = voiceStart;
    boxShake_ = boxShake;
    boxGrow_ = boxGrow;
    boxUnpacked_ = boxUnpacked;
    voicePetLobby_ = voicePetLobby;
    voicePetCatalog_ = voicePetCatalog;
    voicePetColoringInstrument_ = voicePetColoringInstrument;
    voicePetColoringColor_ = voicePetColoringColor;
    voicePetColoringSlide_ = voicePetColoringSlide;
    helperJoy_ = helperJoy;
}

}  // namespace game
