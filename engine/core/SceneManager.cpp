/*
 * Holds scene builders by build index and swaps the active scene in two steps: LoadScene only
 * records a pending index, and ApplyPendingLoad unloads the old scene, builds the new one and
 * notifies listeners. A later request before that point replaces the earlier one.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>(-1, "")),
      persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    registered_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!registered_.contains(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings.");
        return false;
    }
    pending_ = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    // Entries are visited in index order, so the lowest index wins when names repeat.
    for (auto& [index, entry] : registered_) {
        if (entry.name == name) {
            pending_ = index;
            return true;
        }
    }
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings.");
    return false;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    listeners_.erase(id);
}

void SceneManager::ApplyPendingLoad() {
    if (pending_ < 0) {
        return;
    }
    int index = pending_;
    // Cleared before any callback runs, so a load requested by a builder or listener is kept for
    // the next call.
    pending_ = -1;
    const Entry& entry = registered_.at(index);
    active_->Unload();
    active_ = std::make_unique<Scene>(index, entry.name);
    Builder builder = entry.builder;
    builder(*active_);
    // Iterating a copy lets listeners add or remove others; removed ones are skipped, and added
    // ones first hear the next load.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) {
        if (listeners_.contains(id)) {
            listener(*active_);
        }
    }
}

void SceneManager::UnloadAll() {
    active_->Unload();
    persistent_->Unload();
}

}  // namespace engine
