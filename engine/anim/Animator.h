#pragma once
// Plays an animator controller on its object: every frame each layer advances its current
// state, follows the transitions whose conditions hold, calls the clips' events on the
// object's receivers and writes the animated values.
//
// Triggers stay set until a transition consumes them or ResetTrigger clears them, so a trigger
// that no transition of the current state uses waits for a state that has one. A trigger set
// during a frame's updates and routines is seen by that frame's step, which runs in
// LateUpdate; until then the current state is still the one being left.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationTargets.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    using SpriteResolver = AnimationTargets::SpriteResolver;

    // Every layer enters its default state at time 0 and the parameters take their defaults.
    // Null leaves the object as it is and the animator idle.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Loads and sets a controller file. A file that cannot be used is logged once as
    // "Animator <file>: <reason>" and changes nothing.
    bool LoadController(const std::string& path);
    // The same for controller text that came from elsewhere, such as a bundle.
    bool ParseController(std::string_view json, const std::string& fileName);
    // Turns the names of sprite keys into sprites; resolved sprites are kept.
    void SetSpriteResolver(SpriteResolver resolver);

    // Names the controller does not declare are logged once and ignored. Disabled animators
    // keep what is set for when they run again.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // Jumps to the state at once and shows its frame if the animator is running. An unknown
    // state or layer is logged and changes nothing.
    bool Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);

    int layerCount() const;
    // Empty without a controller or such a layer.
    std::string GetCurrentStateName(int layer = 0) const;
    bool IsInState(int layer, std::string_view stateName) const;
    // Seconds one pass of the current state's clip takes at the state's speed; 0 for an
    // empty state, without a controller or such a layer.
    float GetCurrentClipLength(int layer = 0) const;
    // State time in passes of its clip (an empty state counts one second a pass): the whole
    // part counts the passes done.
    float GetNormalizedTime(int layer = 0) const;

    // Multiplies every state's speed; 0 pauses, negative counts as 0.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    // Runs on time that ignores the time scale, for animations shown while the game pauses.
    bool updateUnscaled() const { return updateUnscaled_; }
    void SetUpdateUnscaled(bool unscaled) { updateUnscaled_ = unscaled; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct LayerPlayback {
        int state = -1;
        double time = 0;
        // A state just entered: events and exit times at its start time still count.
        bool fresh = true;
        // Changes when Play jumps, so that a step interrupted by an event can tell.
        unsigned generation = 0;
    };

    void Advance(double seconds);
    // False when an event handler replaced the controller or stopped the animator.
    bool AdvanceLayer(size_t layer, double seconds);
    const AnimatorTransition* NextTransition(const AnimatorLayer& layer,
                                             const LayerPlayback& playback, double end,
                                             double& at) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void Dispatch(const AnimationEvent& event, const std::string& fileName);
    void ApplyPose();
    void WriteState(const AnimatorController& controller, const AnimatorState& state, double time);
    int ParameterIndex(const std::string& name, AnimatorParameterType type) const;
    const AnimatorState* CurrentState(int layer) const;
    void LogFailure(const std::string& error) const;

    std::shared_ptr<AnimatorController> controller_;
    unsigned controllerGeneration_ = 0;
    std::vector<LayerPlayback> layers_;
    // Trigger and bool values by parameter index.
    std::vector<bool> values_;
    AnimationTargets targets_;
    float speed_ = 1;
    bool updateUnscaled_ = false;
};

}  // namespace engine
