#pragma once
// The voice-over clips of every voice language, for the whole run: the helper and the
// tutorials speak the current voice language's clips, or the English ones when that language
// has none. The first instance serves everyone through Instance; a later one stays inert.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/helper/VoiceOverStorageData.h"

namespace game {

class VoiceOverStorage : public engine::Component {
public:
    static inline VoiceOverStorage* Instance = nullptr;
    static constexpr char kDefaultLanguage[] = "en";

    using Clip = VoiceOverStorageData::Clip;
    // The record of a language, or none when there is no voice for it.
    using Loader = std::function<std::optional<VoiceOverStorageData>(const std::string&)>;

    // Entered into the lookup when the store wakes; the first record of a code wins.
    std::vector<VoiceOverStorageData> voiceActings;
    // Asked once for each language the lookup lacks, the first time it is spoken: decoding a
    // language's clips takes tens of milliseconds, too long for every language at start.
    Loader voiceLoader;
    std::map<std::string, VoiceOverStorageData> voiceActingDict;

    // The current voice language's record, else the English one; none without either.
    const VoiceOverStorageData* GetCurrentLanguageVoiceData();

    Clip GetVoiceStart();
    Clip GetBoxShake();
    Clip GetBoxGrow();
    Clip GetBoxUnpacked();
    Clip GetVoicePetLobby();
    Clip GetVoicePetCatalog();
    Clip GetVoicePetColoringInstrument();
    Clip GetVoicePetColoringColor();
    Clip GetVoicePetColoringSlide();
    // Empty when there is no record.
    const std::vector<Clip>& GetHelperLocalizedJoyVoice();

protected:
    void Awake() override;
    // Reads the current language's clips as soon as it is known, while the start screen is
    // loading, rather than in the frame of the first laugh.
    void Update() override;
    void OnDestroy() override;

private:
    using Property = const Clip& (VoiceOverStorageData::*)() const;

    void Enter(VoiceOverStorageData record);
    const VoiceOverStorageData* Find(const std::string& code);
    Clip Get(Property property);

    bool isInstance_ = false;
    bool preloaded_ = false;
    std::set<std::string> asked_;
    std::set<std::string> reportedMissing_;
    bool reportedNoEnglish_ = false;
};

}  // namespace game
