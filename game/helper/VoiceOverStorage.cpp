/*
 * Answers voice requests with clips in the current voice language. Records come from a given list
 * at Awake or from the loader on first demand, and are then kept by language code. A lookup tries
 * the chosen language, then the default one, then gives nothing. All getters go through that one
 * lookup, so the fallback is decided in a single place.
 */
#include "game/helper/VoiceOverStorage.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/storage/PrefsStorage.h"

namespace game {

void VoiceOverStorage::Awake() {
    // A later instance enters no records and keeps isInstance_ false, which also idles its Update.
    if (Instance) {
        return;
    }
    Instance = this;
    isInstance_ = true;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    for (const VoiceOverStorageData& record : voiceActings) {
        Enter(record);
    }
}

void VoiceOverStorage::Update() {
    // Polls until the preferences exist and name a language. The lookup then runs once, ahead of
    // the first request, so that request finds the record already loaded; the result itself is not
    // needed here.
    if (preloaded_ || !isInstance_ || !PrefsStorage::Instance ||
        PrefsStorage::Instance->GetVoiceLanguageCode().empty()) {
        return;
    }
    preloaded_ = true;
    GetCurrentLanguageVoiceData();
}

void VoiceOverStorage::OnDestroy() {
    if (isInstance_ && Instance == this) {
        Instance = nullptr;
    }
}

void VoiceOverStorage::Enter(VoiceOverStorageData record) {
    if (voiceActingDict.contains(record.localizationCode)) {
        engine::Log::Warning("Voice for " + record.localizationCode +
                             " given twice: the first is spoken");
        return;
    }
    record.Init();
    // The key is copied out first because the record it comes from is moved in the same call.
    const std::string code = record.localizationCode;
    voiceActingDict.emplace(code, std::move(record));
}

const VoiceOverStorageData* VoiceOverStorage::Find(const std::string& code) {
    if (auto found = voiceActingDict.find(code); found != voiceActingDict.end()) {
        return &found->second;
    }
    // The insert fails for a code that was asked before, so a language that could not be loaded is
    // tried only once. Without a loader the code is not marked as asked, since the test stops at
    // its first half.
    if (!voiceLoader || !asked_.insert(code).second) {
        return nullptr;
    }
    std::optional<VoiceOverStorageData> loaded = voiceLoader(code);
    if (!loaded) {
        return nullptr;
    }
    // The record must be stored under the code that was asked for, or the at() below would throw.
    loaded->localizationCode = code;
    Enter(std::move(*loaded));
    return &voiceActingDict.at(code);
}

const VoiceOverStorageData* VoiceOverStorage::GetCurrentLanguageVoiceData() {
    std::string code = PrefsStorage::Instance ? PrefsStorage::Instance->GetVoiceLanguageCode() : "";
    // Until the language is known the game speaks English, as it would for a language
    // without voice.
    if (code.empty()) {
        code = kDefaultLanguage;
    }
    if (const VoiceOverStorageData* found = Find(code)) {
        return found;
    }
    // If the default language itself was just looked up and not found, a second try is pointless.
    if (code != kDefaultLanguage) {
        if (const VoiceOverStorageData* english = Find(kDefaultLanguage)) {
            // One warning per language code, though this path runs on every request; switching to
            // another language without voice is reported anew.
            if (reportedMissing_.insert(code).second) {
                engine::Log::Warning("No voice for " + code + ", speaking " + kDefaultLanguage);
            }
            return english;
        }
    }
    if (!reportedNoEnglish_) {
        reportedNoEnglish_ = true;
        engine::Log::Error(std::string("No voice for ") + kDefaultLanguage +
                           ": the helper and the tutorials stay silent");
    }
    return nullptr;
}

VoiceOverStorage::Clip VoiceOverStorage::Get(Property property) {
    const VoiceOverStorageData* data = GetCurrentLanguageVoiceData();
    // Calls the chosen getter on whichever record the lookup settled on, so a clip missing from
    // that record is not sought in the default language.
    return data ? (data->*property)() : nullptr;
}

VoiceOverStorage::Clip VoiceOverStorage::GetVoiceStart() {
    return Get(&VoiceOverStorageData::VoiceStart);
}

VoiceOverStorage::Clip VoiceOverStorage::GetBoxShake() {
    return Get(&VoiceOverStorageData::BoxShake);
}

VoiceOverStorage::Clip VoiceOverStorage::GetBoxGrow() {
    return Get(&VoiceOverStorageData::BoxGrow);
}

VoiceOverStorage::Clip VoiceOverStorage::GetBoxUnpacked() {
    return Get(&VoiceOverStorageData::BoxUnpacked);
}

VoiceOverStorage::Clip VoiceOverStorage::GetVoicePetLobby() {
    return Get(&VoiceOverStorageData::VoicePetLobby);
}

VoiceOverStorage::Clip VoiceOverStorage::GetVoicePetCatalog() {
    return Get(&VoiceOverStorageData::VoicePetCatalog);
}

VoiceOverStorage::Clip VoiceOverStorage::GetVoicePetColoringInstrument() {
    return Get(&VoiceOverStorageData::VoicePetColoringInstrument);
}

VoiceOverStorage::Clip VoiceOverStorage::GetVoicePetColoringColor() {
    return Get(&VoiceOverStorageData::VoicePetColoringColor);
}

VoiceOverStorage::Clip VoiceOverStorage::GetVoicePetColoringSlide() {
    return Get(&VoiceOverStorageData::VoicePetColoringSlide);
}

const std::vector<VoiceOverStorage::Clip>& VoiceOverStorage::GetHelperLocalizedJoyVoice() {
    // Static, so that the reference returned without any voice data stays valid after the call.
    static const std::vector<Clip> none;
    const VoiceOverStorageData* data = GetCurrentLanguageVoiceData();
    return data ? data->HelperJoy() : none;
}

}  // namespace game
