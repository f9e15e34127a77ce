#pragma once
// Performs every scene change of the run in answer to the bus: the lobby, a book's catalog,
// back to the catalog, the coloring scene. Plays the transition sounds, records each move in
// the statistics and the game counters, starts the background music and starts the start
// scene's first-load animation once every book's frame is in.

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Scene;
}

namespace game {

class SceneLoader : public engine::Component {
public:
    static inline SceneLoader* Instance = nullptr;

    static constexpr int kStartScene = 0;
    static constexpr int kLobbyScene = 1;
    static constexpr int kCatalogScene = 2;
    static constexpr int kPaintScene = 3;

    // Set with the scene, before the object wakes.
    std::optional<engine::Template> firstLoadAnimPrefab;
    std::shared_ptr<engine::AudioClip> bgMusic;
    std::shared_ptr<engine::AudioClip> openCatalog;
    std::shared_ptr<engine::AudioClip> returnToLobby;

    engine::Ref<engine::Animator> firstLoadAnim;
    engine::Ref<engine::RectTransform> canvas;
    bool firstLoadLobby = true;
    bool sceneLoadInProgress = false;

    void LoadLobby();
    void LoadCatalogue(const std::string& bookKey);
    void ReturnToCatalog();
    void LoadPaint();
    // A load asked for while another is on its way is dropped, so that two scenes never load
    // on top of each other.
    void LoadScene(int index);
    // Lets the first-load animation play its end, which asks for the lobby.
    void StartLoadAnim();

    static bool IsStartLoadScene();
    static bool IsLobbyScene();
    static bool IsCatalogScene();
    static bool IsPaintScene();
    bool IsSceneLoadInProgress() const { return sceneLoadInProgress; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene);
    void OnCatalogInited();
    void ListenForCatalogInit();
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) const;

    engine::Ref<engine::GameObject> firstLoadAnimObject_;
    int sceneLoadedListener_ = 0;
    bool listensForCatalogInit_ = false;
};

}  // namespace game
