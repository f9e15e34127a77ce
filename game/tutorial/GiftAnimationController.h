#pragma once
// The animation side of the tutorial's gift: the box's shakes, growths and opening, the
// pointing hand, the bobbing decorations around the box, and the helper's jump out of the
// opened box.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace game {

class GiftAnimationController : public engine::Component {
public:
    static constexpr char SHAKE_TRIGGER[] = "SHAKE_";
    static constexpr char INCREMENT_SIZE_TRIGGER[] = "INCREMENT_SIZE_";
    static constexpr char OPEN_TRIGGER[] = "OPEN";
    // Spelt so in the hand's armature data.
    static constexpr char POINTING_TRIGGER[] = "animtion0";

    // Canvas units each way from where a decoration starts, and the seconds of each leg.
    static constexpr float kBobDistance = 50;
    static constexpr float kBobSeconds = 2;
    // The opened box stays on the screen a little before the stage moves on.
    static constexpr float kOpenHoldSeconds = 1;
    // From the start of the opening to the helper's jump.
    static constexpr float kHelperEntranceSeconds = 1.5f;

    using EndAction = std::function<void()>;

    // Set by the builder before the object wakes; the hand may be absent.
    engine::Ref<engine::Armature> boxArma;
    engine::Ref<engine::Armature> pointerArma;
    // The first bob rises for the one kind and sinks for the other.
    std::vector<engine::Ref<engine::Transform>> upDownDecorations;
    std::vector<engine::Ref<engine::Transform>> downUpDecorations;
    // Sheets still on their way from the animations bundle: the prompts asked for with the
    // gift wait for them rather than play nothing. Whoever asked counts each one down when it
    // arrives or is found missing.
    int pendingArt = 0;

    void PlayShakeAnimation(int shakeNumber, EndAction onEndAction);
    void PlayIncrementSizeAnimation(int incrementNumber, EndAction onEndAction);
    void PlayOpenAnimation(EndAction onEndAction);
    // Without a hand nothing happens and the end action never runs.
    void PlayPointingAnimation(EndAction onEndAction);

    // The middle of the box in screen pixels, where the helper jumps out.
    engine::Vector2 BoxScreenCenter() const;

protected:
    void Start() override;

private:
    static engine::Routine PlayBoxRoutine(GiftAnimationController* self, std::string name,
                                          EndAction onEndAction);
    static engine::Routine PointingRoutine(GiftAnimationController* self, EndAction onEndAction);
    static engine::Routine BobRoutine(GiftAnimationController* self,
                                      engine::Ref<engine::Transform> decoration, float firstLeg);
    static engine::Routine MoveRoutine(engine::Ref<engine::Transform> decoration,
                                       engine::Vector3 target, float seconds);
    static engine::Routine HelperEntranceRoutine(engine::Vector2 position);

    // Runs the entrance on the nearest canvas above the gift, which outlives the gift: the
    // gift may be taken away before the helper is due.
    void StartHelperEntrance();
    void PlayBox(std::string name, EndAction onEndAction);

    engine::RoutineHandle pointingRoutine_;
    bool reportedNoHand_ = false;
};

}  // namespace game
