#pragma once
// Scenes by build index, each made by a registered builder. A load replaces the active scene
// at the start of the next frame and then tells the scene-loaded listeners; objects moved to
// the persistent scene survive it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedListener = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(int buildIndex, std::string name, Builder builder);
    // False, with an error logged, for a scene that was never registered.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    bool loadPending() const { return pending_ >= 0; }

    [[nodiscard]] int AddSceneLoadedListener(LoadedListener listener);
    void RemoveSceneLoadedListener(int id);

    // Called by the frame loop at the start of a frame.
    void ApplyPendingLoad();
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::map<int, Entry> registered_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int pending_ = -1;
    std::map<int, LoadedListener> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
