#pragma once
// The helper's animation state machine: fires its triggers and tells the behaviour how long
// to wait, which is the length of the state being left, since a trigger takes effect at the
// animator's next step. The controller comes from the animations bundle; a trigger fired
// before it arrived is kept (the last one) and fired when it does.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/content/AnimationStorage.h"

namespace game {

class HelperAnimationControllerScript : public engine::Component {
public:
    static constexpr char kAnimation[] = "helper";

    static constexpr char CALM_TRIGGER[] = "CALM";
    static constexpr char SLEEP_TRIGGER_0[] = "SLEEP_0";
    static constexpr char SLEEP_TRIGGER_1[] = "SLEEP_1";
    static constexpr char SLEEP_TRIGGER_2[] = "SLEEP_2";
    // Declared for the state machine; nothing fires them.
    static constexpr char MOVE_RIGHT_TRIGGER[] = "MOVE_RIGHT";
    static constexpr char MOVE_LEFT_TRIGGER[] = "MOVE_LEFT";
    static constexpr char LAUGHT_TRIGGER[] = "LAUGHT";
    static constexpr char VANISH_TRIGGER[] = "VANISH";
    static constexpr char EMERGENCE_TRIGGER[] = "EMERGENCE";
    static constexpr char JOY_TRIGGER[] = "JOY";

    // Makes the helper's look under root: "Look", which carries the animator, with "Body",
    // which takes taps on the helper, and "Zzz". The clips move "Look" rather than root, so a
    // vanish does not shrink and turn the stars beside it.
    static void BuildParts(engine::GameObject* root);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> body;
    engine::Ref<engine::Image> zzz;

    // Each fires its trigger and returns the seconds of the state being left; 0 while the
    // controller is not there.
    float PlayCalmAnimation();
    float PlaySleepAnimation();
    float PlayLaughtAnimation();
    float PlayTeleportAnimation();
    float PlayEmergenceAnimation();
    float PlayJoyAnimation();

    // The current base-layer state, empty without a controller.
    std::string StateName() const;

protected:
    void Start() override;

private:
    // Asks the animations bundle for the controller, once.
    void Request();
    float Play(const char* trigger);
    void OnAnimation(const std::shared_ptr<const Animation>& animation);
    // One line per helper: the helper plays on without its look.
    void Fail(const std::string& reason);

    bool requested_ = false;
    bool ready_ = false;
    bool failed_ = false;
    std::string pendingTrigger_;
};

}  // namespace game
