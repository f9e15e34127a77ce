/*
 * Forwards each counter and flag to PrefsStorage and keeps no copy of its own. Every call looks
 * the store up afresh through Prefs, so a store created later is picked up by the next call. While
 * there is none, reads fall back to zero or false and writes are dropped, each with a warning in
 * the log.
 */
#include "game/stats/GameTrackerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/storage/PrefsStorage.h"

namespace game {

namespace {

// The counters live in the preference store; without it there is nothing to count into.
PrefsStorage* Prefs() {
    if (!PrefsStorage::Instance) {
        engine::Log::Warning("GameTrackerManager: PrefsStorage is not created");
    }
    return PrefsStorage::Instance;
}

}  // namespace

// A result of 0 can mean either that nothing was counted or that the store is absent; only the
// logged warning tells them apart.
int32_t GameTrackerManager::GetSessionsCount() const {
    PrefsStorage* prefs = Prefs();
    return prefs ? prefs->GetSessionsCount() : 0;
}

void GameTrackerManager::IncrementSessionsCount() {
    if (PrefsStorage* prefs = Prefs()) {
        prefs->IncrementSessionsCount();
    }
}

int32_t GameTrackerManager::GetCatalogEntriesCount() const {
    PrefsStorage* prefs = Prefs();
    return prefs ? prefs->GetCatalogEntriesCount() : 0;
}

void GameTrackerManager::IncrementCatalogEntriesCount() {
    if (PrefsStorage* prefs = Prefs()) {
        prefs->IncrementCatalogEntriesCount();
    }
}

int32_t GameTrackerManager::GetColoringEntriesCount() const {
    PrefsStorage* prefs = Prefs();
    return prefs ? prefs->GetColoringEntriesCount() : 0;
}

void GameTrackerManager::IncrementColoringEntriesCount() {
    if (PrefsStorage* prefs = Prefs()) {
        prefs->IncrementColoringEntriesCount();
    }
}

int32_t GameTrackerManager::GetColoringEntriesOnlineCount() const {
    PrefsStorage* prefs = Prefs();
    return prefs ? prefs->GetColoringEntriesOnlineCount() : 0;
}

bool GameTrackerManager::IsUserSentChildData() const {
    PrefsStorage* prefs = Prefs();
    return prefs && prefs->IsUserSentChildData();
}

void GameTrackerManager::SetUserSentChildData() {
    if (PrefsStorage* prefs = Prefs()) {
        prefs->SetUserSentChildData();
    }
}

bool GameTrackerManager::IsHelperActive() const {
    PrefsStorage* prefs = Prefs();
    return prefs && prefs->IsHelperActive();
}

void GameTrackerManager::SetHelperAsActive() {
    if (PrefsStorage* prefs = Prefs()) {
        prefs->SetHelperAsActive();
    }
}

void GameTrackerManager::Awake() {
    // The first object to wake keeps the role; a later one neither replaces it nor is carried
    // across scene loads.
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameTrackerManager::Start() {
    IncrementSessionsCount();
}

void GameTrackerManager::OnDestroy() {
    // Clearing needs the store to be still there when this object goes; otherwise the keys stay as
    // they are.
    if (clearTrackerData) {
        if (PrefsStorage* prefs = Prefs()) {
            prefs->ClearGameTrackerData();
        }
    }
    // Only the registered object clears the pointer, so destroying a duplicate leaves the working
    // one reachable.
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
