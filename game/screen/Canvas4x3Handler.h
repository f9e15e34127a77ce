#pragma once
// Makes the main canvas of every loaded scene follow the screen's width on the squarest
// screens, where following the height would push the sides off the screen.

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace game {

class Canvas4x3Handler : public engine::Component {
public:
    // The coloring scene lays itself out for every class and keeps its own scaler settings.
    static constexpr int kColoringSceneIndex = 3;

    static inline Canvas4x3Handler* Instance = nullptr;

    float currAspect = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene);

    int sceneLoadedListener_ = 0;
};

}  // namespace game
