#pragma once
// The owner of the game's own preference keys: loads them when the game starts, offers typed
// getters and setters to the other components and writes every change through to the store.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class PrefsStorage : public engine::Component {
public:
    static inline PrefsStorage* Instance = nullptr;

    static constexpr char IS_SOUND_ON_KEY[] = "IsSoundOn";
    static constexpr char SESSIONS_COUNT_KEY[] = "sessions_count";
    static constexpr char CATALOG_ENTRIES_COUNT_KEY[] = "catalog_entries_count";
    static constexpr char COLORING_ENTRIES_COUNT_KEY[] = "coloring_entries_count";
    static constexpr char COLORING_ENTRIES_ONLINE_COUNT_KEY[] = "coloring_entries_online_count";
    static constexpr char USER_SENT_CHILD_DATA_KEY[] = "user_sent_child_data";
    static constexpr char HELPER_ACTIVE_KEY[] = "helper_active";
    static constexpr char TUTORIAL_KEY[] = "tutorial";
    static constexpr char TUTORIAL_STAGE_KEY[] = "tutorial_stage";
    static constexpr char TUTORIAL_COLORING_PAGE_ID_KEY[] = "tutorialColoringPageID";
    static constexpr char DEFAULT_VOICE_LANGUAGE[] = "en";
    // The tutorial stage whose coloring page is remembered.
    static constexpr int32_t TUTORIAL_COLORING_STAGE = 4;

    // Whether the localization component is set and ready; set with the scene. Until then a
    // localization with a current language counts as ready.
    std::function<bool()> localizationReady;

    bool isSoundOn() const { return isSoundOn_; }
    void SetIsSoundOn(bool on);

    void Save();

    bool IsHelperActive() const { return helperActive_; }
    void SetHelperAsActive();
    bool IsUserSentChildData() const { return userSentChildData_; }
    void SetUserSentChildData();

    int32_t GetSessionsCount() const { return sessionCount_; }
    int32_t GetCatalogEntriesCount() const { return catalogEntriesCount_; }
    int32_t GetColoringEntriesCount() const { return coloringEntriesCount_; }
    int32_t GetColoringEntriesOnlineCount() const { return coloringEntriesOnlineCount_; }
    void IncrementSessionsCount();
    void IncrementCatalogEntriesCount();
    void IncrementColoringEntriesCount();

    bool IsTutorialActive() const { return tutorial_; }
    void SetTutorial(bool enabled);
    void SetTutorialPassed();
    // Reads the store, not memory.
    bool IsTutorialPassed() const;
    int32_t GetTutorialStageID() const { return tutorialStage_; }
    const std::string& GetTutorialColoringPageID() const { return tutorialColoringPageID_; }
    void IncrementTutorialStage(const std::string& tutorialColoringPageID);
    void SetTutorialStage(int32_t stage);

    // Deletes the tracker keys; the values in memory stay until the next start.
    void ClearGameTrackerData();
    // Deletes every key of the store.
    void Clear();

    const std::string& GetVoiceLanguageCode() const { return voiceLanguageCode_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadSettings();
    void LoadTutorialSettings();
    void ForgetBrokenTutorialState();
    bool IsLocalizationReady() const;
    static engine::Routine SetVoiceLanguage(PrefsStorage* self);

    bool isSoundOn_ = true;
    int32_t sessionCount_ = 0;
    int32_t catalogEntriesCount_ = 0;
    int32_t coloringEntriesCount_ = 0;
    int32_t coloringEntriesOnlineCount_ = 0;
    bool userSentChildData_ = false;
    bool helperActive_ = false;
    bool tutorial_ = false;
    int32_t tutorialStage_ = 1;
    std::string tutorialColoringPageID_;
    std::string voiceLanguageCode_;
};

}  // namespace game
