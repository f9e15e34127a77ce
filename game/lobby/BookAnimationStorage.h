#pragma once
// The books' figures in the lobby, for the whole run: one armature per book in the current
// scene, lent to the carousel items and parked in a hidden container while no item shows it, so
// scrolling never builds or destroys one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/BookAnimationData.h"

namespace engine {
class Scene;
}

namespace game {

class BookAnimationStorage : public engine::Component {
public:
    static inline BookAnimationStorage* Instance = nullptr;
    static constexpr char kContainerName[] = "BookAnimationContainer";
    // Where a figure's feet stand in the frame it is lent to.
    static constexpr engine::Vector2 kFeet{0.5f, 0.18f};

    // Set with the scene, before the object wakes.
    std::vector<BookAnimationData> bookAnimations;
    std::map<std::string, BookAnimationData> bookAnimationDataCache;
    std::map<std::string, engine::Ref<engine::Armature>> bookAnimationInstancesCache;
    engine::Ref<engine::RectTransform> bookAnimationContainer;

    // Moved under the parent when one is given, at its origin, and shown. None for a book
    // without a figure.
    engine::Armature* GetBookAnimationInstance(const std::string& bookKey,
                                               engine::RectTransform* parent);
    void ReturnBookAnimationInstanceToAnimContainer(engine::Armature* animInstance);
    std::shared_ptr<engine::AudioClip> GetBookAnimationSound(const std::string& bookKey) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene);
    void CreateContainer();
    void CreateInstance(const BookAnimationData& record);

    int sceneLoadedListener_ = 0;
};

}  // namespace game
