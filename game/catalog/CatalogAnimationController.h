#pragma once
// The catalog's show and hide transitions: the page cells of the current book grow in one
// after another, and on the way back everything shrinks away before the lobby loads.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "game/events/AnimationEvent.h"

namespace game {

class CatalogAnimationController : public engine::Component {
public:
    static constexpr double kShowDelay = 0.1;
    static constexpr double kCellStep = 0.025;

    // True once the show transition of the present catalog is over.
    static inline bool IsShowAnimationDone = false;

    // Set with the scene, before the object wakes.
    AnimatorList uiAnimators;
    AnimatorList picElementAnimators;
    std::string showTrigger = "SHOW";
    std::string reversedTrigger = "REVERSED";
    int32_t actualItemsCount = 0;
    int32_t countActiveAnimator = 0;

protected:
    void Awake() override;

private:
    void OnShow(const AnimatorList& animators);
    void OnHide(const AnimatorList& animators);
    void OnItemsCount(const int32_t& count) { actualItemsCount = count; }
    // One cell's appear animation has ended.
    void OnCellShown();
    static engine::Routine Show(engine::Ref<CatalogAnimationController> self);
    static engine::Routine Hide(engine::Ref<CatalogAnimationController> self);

    engine::RoutineHandle showRoutine_;
};

}  // namespace game
