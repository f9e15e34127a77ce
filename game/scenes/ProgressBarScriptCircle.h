#pragma once
// A circular spinner with a percent label: its rotating part turns every frame while it is
// enabled, and the label shows the progress it is told.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/AbstractText.h"

namespace game {

class ProgressBarScriptCircle : public engine::Component {
public:
    static constexpr char progressSuffix[] = "%";

    // Set with the scene, before the object wakes.
    engine::Ref<engine::GameObject> bonesContainer;
    engine::Ref<AbstractText> progressText;

    // Progress from 0 to 1, shown in whole percent; from 0.995 on it reads "100%".
    void OnProgress(float progress);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
