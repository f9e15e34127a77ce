#pragma once
// The one access point to the game's local counters and flags: game starts, catalog and
// coloring entries, the sent child data form and the activated helper, all kept by PrefsStorage.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class GameTrackerManager : public engine::Component {
public:
    static inline GameTrackerManager* Instance = nullptr;

    // Set with the scene: delete the tracker keys when this object is destroyed.
    bool clearTrackerData = false;

    int32_t GetSessionsCount() const;
    void IncrementSessionsCount();
    int32_t GetCatalogEntriesCount() const;
    void IncrementCatalogEntriesCount();
    int32_t GetColoringEntriesCount() const;
    void IncrementColoringEntriesCount();
    int32_t GetColoringEntriesOnlineCount() const;
    bool IsUserSentChildData() const;
    void SetUserSentChildData();
    bool IsHelperActive() const;
    void SetHelperAsActive();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
