/*
 * Keeps an in-memory copy of the game's preferences beside the key-value store behind Preferences.
 * Awake registers the first component as Instance and fills the fields from the store, writing
 * defaults for the sound and tutorial keys when they are absent; the getters then answer from
 * memory, while the setters change the field and the key together. The tutorial is held as a state
 * (1 running, 0 not started, -1 passed) and a separate stage number, which are checked against
 * each other on loading. The voice language arrives later, through a routine that waits for the
 * localization.
 */
#include "game/storage/PrefsStorage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Preferences.h"
#include "game/net/InternetChecker.h"

namespace game {

using engine::Preferences;

void PrefsStorage::SetIsSoundOn(bool on) {
    isSoundOn_ = on;
    Preferences::SetInt(IS_SOUND_ON_KEY, on ? 1 : 0);
    Save();
}

void PrefsStorage::Save() {
    Preferences::Save();
}

void PrefsStorage::SetHelperAsActive() {
    helperActive_ = true;
    Preferences::SetInt(HELPER_ACTIVE_KEY, 1);
}

void PrefsStorage::SetUserSentChildData() {
    userSentChildData_ = true;
    Preferences::SetInt(USER_SENT_CHILD_DATA_KEY, 1);
    Save();
}

void PrefsStorage::IncrementSessionsCount() {
    Preferences::SetInt(SESSIONS_COUNT_KEY, ++sessionCount_);
    Save();
}

void PrefsStorage::IncrementCatalogEntriesCount() {
    Preferences::SetInt(CATALOG_ENTRIES_COUNT_KEY, ++catalogEntriesCount_);
    Save();
}

void PrefsStorage::IncrementColoringEntriesCount() {
    Preferences::SetInt(COLORING_ENTRIES_COUNT_KEY, ++coloringEntriesCount_);
    if (InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable()) {
        Preferences::SetInt(COLORING_ENTRIES_ONLINE_COUNT_KEY, ++coloringEntriesOnlineCount_);
    }
}

// Switching the tutorial off counts as passing it: the stored state becomes -1 and the stage moves
// on by one, so SetTutorial(false) at stage 2 leaves stage 3.
void PrefsStorage::SetTutorial(bool enabled) {
    tutorial_ = enabled;
    if (!enabled) {
        SetTutorialPassed();
        return;
    }
    Preferences::SetInt(TUTORIAL_KEY, 1);
    Save();
}

void PrefsStorage::SetTutorialPassed() {
    tutorial_ = false;
    Preferences::SetInt(TUTORIAL_KEY, -1);
    Preferences::SetInt(TUTORIAL_STAGE_KEY, ++tutorialStage_);
    Save();
}

// The field tutorial_ is false both before the tutorial and after it; only the stored -1 tells the
// two apart.
bool PrefsStorage::IsTutorialPassed() const {
    return Preferences::GetInt(TUTORIAL_KEY) == -1 && Preferences::GetInt(TUTORIAL_STAGE_KEY) > 0;
}

void PrefsStorage::IncrementTutorialStage(const std::string& tutorialColoringPageID) {
    Preferences::SetInt(TUTORIAL_STAGE_KEY, ++tutorialStage_);
    // The page is recorded only on the step from 3 to 4 and only when an ID is given; on other
    // steps the argument is ignored and an ID remembered earlier stays.
    if (tutorialStage_ == TUTORIAL_COLORING_STAGE && !tutorialColoringPageID.empty()) {
        tutorialColoringPageID_ = tutorialColoringPageID;
        Preferences::SetString(TUTORIAL_COLORING_PAGE_ID_KEY, tutorialColoringPageID);
    }
    Save();
}

void PrefsStorage::SetTutorialStage(int32_t stage) {
    tutorialStage_ = stage;
    Preferences::SetInt(TUTORIAL_STAGE_KEY, stage);
    Save();
}

void PrefsStorage::ClearGameTrackerData() {
    for (const char* key :
         {SESSIONS_COUNT_KEY, CATALOG_ENTRIES_COUNT_KEY, COLORING_ENTRIES_COUNT_KEY,
          COLORING_ENTRIES_ONLINE_COUNT_KEY, USER_SENT_CHILD_DATA_KEY}) {
        Preferences::DeleteKey(key);
    }
    Save();
}

void PrefsStorage::Clear() {
    Preferences::DeleteAll();
}

void PrefsStorage::Awake() {
    // A second component leaves its fields at their defaults and does not replace the first, which
    // outlives scene changes.
    if (Instance) {
        return;
    }
    Instance = this;
    LoadSettings();
    LoadTutorialSettings();
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void PrefsStorage::OnDestroy() {
    // A duplicate that Awake turned away must not clear the pointer to the component still in use.
    if (Instance != this) {
        return;
    }
    Save();
    Instance = nullptr;
}

void PrefsStorage::LoadSettings() {
    if (Preferences::HasKey(IS_SOUND_ON_KEY)) {
        // Going through the setter also normalises the store: a value such as 7 reads as off and
        // is written back as 0.
        SetIsSoundOn(Preferences::GetInt(IS_SOUND_ON_KEY) == 1);
    } else {
        isSoundOn_ = true;
        Preferences::SetInt(IS_SOUND_ON_KEY, 1);
    }
    // The presence of the key is the flag and its value is not looked at, so deleting the key is
    // what resets it.
    userSentChildData_ = Preferences::HasKey(USER_SENT_CHILD_DATA_KEY);
    sessionCount_ = Preferences::GetInt(SESSIONS_COUNT_KEY);
    catalogEntriesCount_ = Preferences::GetInt(CATALOG_ENTRIES_COUNT_KEY);
    coloringEntriesCount_ = Preferences::GetInt(COLORING_ENTRIES_COUNT_KEY);
    coloringEntriesOnlineCount_ = Preferences::GetInt(COLORING_ENTRIES_ONLINE_COUNT_KEY);
    helperActive_ = Preferences::GetInt(HELPER_ACTIVE_KEY) == 1;
    Save();
}

void PrefsStorage::LoadTutorialSettings() {
    if (Preferences::HasKey(TUTORIAL_KEY)) {
        tutorial_ = Preferences::GetInt(TUTORIAL_KEY) == 1;
    } else {
        Preferences::SetInt(TUTORIAL_KEY, 0);
        tutorial_ = false;
    }
    if (Preferences::HasKey(TUTORIAL_STAGE_KEY)) {
        tutorialStage_ = Preferences::GetInt(TUTORIAL_STAGE_KEY);
        // The page ID matters only at stage 4; at another stage a stored ID is left unread.
        if (tutorialStage_ == TUTORIAL_COLORING_STAGE &&
            Preferences::HasKey(TUTORIAL_COLORING_PAGE_ID_KEY)) {
            tutorialColoringPageID_ = Preferences::GetString(TUTORIAL_COLORING_PAGE_ID_KEY);
            engine::Log::Info("get tutorial coloring page ID" + tutorialColoringPageID_ +
                              " from player prefs");
        }
    } else {
        tutorialStage_ = 1;
        Preferences::SetInt(TUTORIAL_STAGE_KEY, 1);
    }
    // Runs after both the state and the stage are loaded, because it judges them as a pair.
    ForgetBrokenTutorialState();
    // Bound to this component, the routine ends with it; no handle is needed.
    static_cast<void>(StartRoutine(SetVoiceLanguage(this)));
    Save();
}

void PrefsStorage::ForgetBrokenTutorialState() {
    const int32_t state = Preferences::GetInt(TUTORIAL_KEY);
    const bool known = state == -1 || state == 0 || state == 1;
    const bool running = state == 1;
    // The stage is limited to 1 to 4 only while the tutorial runs. Passing it at stage 4 stores
    // state -1 with stage 5, which is valid, whereas state 1 with stage 5 is reset.
    const bool stageKnown = tutorialStage_ >= 1 && tutorialStage_ <= TUTORIAL_COLORING_STAGE;
    if (known && (!running || stageKnown)) {
        return;
    }
    // A file written by something else: the tutorial has not been seen, as on a first start.
    engine::Log::Warning("The stored tutorial state " + std::to_string(state) + " at stage " +
                         std::to_string(tutorialStage_) + " is out of range: not started");
    tutorial_ = false;
    tutorialStage_ = 1;
    tutorialColoringPageID_.clear();
    Preferences::SetInt(TUTORIAL_KEY, 0);
    Preferences::SetInt(TUTORIAL_STAGE_KEY, 1);
    Preferences::DeleteKey(TUTORIAL_COLORING_PAGE_ID_KEY);
}

bool PrefsStorage::IsLocalizationReady() const {
    return localizationReady ? localizationReady() : !engine::Localization::language().empty();
}

engine::Routine PrefsStorage::SetVoiceLanguage(PrefsStorage* self) {
    while (!self->IsLocalizationReady()) {
        co_await engine::NextFrame{};
    }
    const std::string& language = engine::Localization::language();
    // An empty language can get here only when the localizationReady callback reports ready, since
    // the fallback test itself requires a language; "en" is used then.
    self->voiceLanguageCode_ = language.empty() ? DEFAULT_VOICE_LANGUAGE : language;
    engine::Log::Info("SetVoiceLanguageCode=" + self->voiceLanguageCode_);
}

}  // namespace game
