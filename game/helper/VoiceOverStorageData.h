#pragma once
// The voice-over clips of one voice language: the gift, lobby, catalog and coloring tutorials'
// prompts and the helper's joy voices. The fields are what the record is filled with; the
// read-only properties are what the game speaks, copied from the fields by Init.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class VoiceOverStorageData {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    std::string localizationCode;
    Clip voiceStart;
    Clip boxShake;
    Clip boxGrow;
    Clip boxUnpacked;
    Clip voicePetLobby;
    Clip voicePetCatalog;
    Clip voicePetColoringInstrument;
    Clip voicePetColoringColor;
    Clip voicePetColoringSlide;
    std::vector<Clip> helperJoy;

    void Init();

    const Clip& VoiceStart() const { return voiceStart_; }
    const Clip& BoxShake() const { return boxShake_; }
    const Clip& BoxGrow() const { return boxGrow_; }
    const Clip& BoxUnpacked() const { return boxUnpacked_; }
    const Clip& VoicePetLobby() const { return voicePetLobby_; }
    const Clip& VoicePetCatalog() const { return voicePetCatalog_; }
    const Clip& VoicePetColoringInstrument() const { return voicePetColoringInstrument_; }
    const Clip& VoicePetColoringColor() const { return voicePetColoringColor_; }
    const Clip& VoicePetColoringSlide() const { return voicePetColoringSlide_; }
    const std::vector<Clip>& HelperJoy() const { return helperJoy_; }

private:
    Clip voiceStart_;
    Clip boxShake_;
    Clip boxGrow_;
    Clip boxUnpacked_;
    Clip voicePetLobby_;
    Clip voicePetCatalog_;
    Clip voicePetColoringInstrument_;
    Clip voicePetColoringColor_;
    Clip voicePetColoringSlide_;
    std::vector<Clip> helperJoy_;
};

}  // namespace game
