/*
 * Runs a controller's state machines, one for each layer, and writes the resulting pose to the
 * objects below this one. Each LateUpdate moves every layer's state time forward, calls the events
 * passed on the way and follows the transitions that come due; then the pose of all layers is
 * written. Parameter values are kept in the controller's parameter order and shared by the layers,
 * so a trigger used up by one layer is gone for those after it. Event handlers run in the middle
 * of a step and may play another state, swap the controller or destroy the animator, which is why
 * the step checks again after each call.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Exit times of zero can chain states without end; a frame stops following them here.
constexpr int kMaxTransitionsPerStep = 8;

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The earliest normalised time in the window at which an exit time lets its transition go.
// A looping state offers an exit time below 1 on every pass; otherwise it stays open from the
// moment it is reached.
bool ExitPoint(double exitTime, double from, double to, bool fresh, bool looping, double& at) {
    // With exit time 0.25, a window from 1.5 to 2.3 first gives 1.25, which is already past, so
    // the next pass offers 2.25. An exit exactly at the start counts only in a fresh state;
    // otherwise the previous step, which ended there, has already offered it.
    if (looping && exitTime < 1) {
        at = std::floor(from - exitTime) + exitTime;
        if (at < from || (at == from && !fresh)) {
            at += 1;
        }
        return at <= to;
    }
    // With exit time 0.9, a window from 0.5 to 1.2 leaves at 0.9, while one that starts at 1.2
    // leaves at once. Looping states with an exit time of 1 or more take this way too, and so wait
    // for that many passes.
    at = std::max(exitTime, from);
    return to >= exitTime;
}

}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // Counted even when the same controller is set again: a running AdvanceLayer could not notice
    // that restart by comparing pointers.
    ++controllerGeneration_;
    layers_.clear();
    values_.clear();
    targets_.Reset(controller_.get());
    if (!controller_) {
        return;
    }
    for (const AnimatorLayer& layer : controller_->layers()) {
        layers_.push_back(LayerPlayback{layer.defaultState});
    }
    for (const AnimatorParameter& parameter : controller_->parameters()) {
        // One value for each parameter, at the same index as in the controller. Triggers start
        // unset; only bools take their default.
        values_.push_back(parameter.type == AnimatorParameterType::BOOL && parameter.defaultBool);
    }
    // An inactive animator leaves the objects alone; OnEnable writes the pose later.
    if (isActiveAndEnabled()) {
        ApplyPose();
    }
}

// On failure the error is logged and the current controller keeps playing, because SetController
// runs only after a successful load.
bool Animator::LoadController(const std::string& path) {
    std::string error;
    auto controller = AnimatorController::Load(path, error);
    if (!controller) {
        LogFailure(error);
        return false;
    }
    SetController(std::move(controller));
    return true;
}

bool Animator::ParseController(std::string_view json, const std::string& fileName) {
    std::string error;
    auto controller = AnimatorController::Parse(json, fileName, error);
    if (!controller) {
        LogFailure(error);
        return false;
    }
    SetController(std::move(controller));
    return true;
}

void Animator::SetSpriteResolver(SpriteResolver resolver) {
    targets_.SetSpriteResolver(std::move(resolver));
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it, so it
// may be set long before a state can use it. An unknown name changes nothing but a warning.
void Animator::SetTrigger(const std::string& name) {
    if (int index = ParameterIndex(name, AnimatorParameterType::TRIGGER); index >= 0) {
        values_[static_cast<size_t>(index)] = true;
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (int index = ParameterIndex(name, AnimatorParameterType::TRIGGER); index >= 0) {
        values_[static_cast<size_t>(index)] = false;
    }
}

bool Animator::GetTrigger(const std::string& name) const {
    int index = ParameterIndex(name, AnimatorParameterType::TRIGGER);
    return index >= 0 && values_[static_cast<size_t>(index)];
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int index = ParameterIndex(name, AnimatorParameterType::BOOL); index >= 0) {
        values_[static_cast<size_t>(index)] = value;
    }
}

bool Animator::GetBool(const std::string& name) const {
    int index = ParameterIndex(name, AnimatorParameterType::BOOL);
    return index >= 0 && values_[static_cast<size_t>(index)];
}

// Jumps straight to a state without looking at transitions or conditions. An unknown layer or
// state is logged and leaves the playback as it was.
bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Error("Animator on " + Quote(gameObject()->name()) + " has no controller to play " +
                   Quote(stateName));
        return false;
    }
    if (layer < 0 || layer >= layerCount()) {
        Log::Error("Animator " + controller_->fileName() + ": no layer " + std::to_string(layer) +
                   " to play " + Quote(stateName));
        return false;
    }
    const AnimatorLayer& machine = controller_->layers()[static_cast<size_t>(layer)];
    int state = machine.FindState(stateName);
    if (state < 0) {
        Log::Error("Animator " + controller_->fileName() + ": no state " + Quote(stateName) +
                   " in layer " + Quote(machine.name));
        return false;
    }
    LayerPlayback& playback = layers_[static_cast<size_t>(layer)];
    playback.state = state;
    // The start is given in durations of the state: 0.5 in a state of 2 seconds starts at second
    // 1. Negative values start at 0, and values above 1 are kept.
    playback.time =
        std::max(0.0f, normalizedTime) * machine.states[static_cast<size_t>(state)].Duration();
    // A fresh state also calls the events that lie exactly at its start time, and the new
    // generation tells a running AdvanceLayer that its layer was moved by a handler.
    playback.fresh = true;
    ++playback.generation;
    if (isActiveAndEnabled()) {
        ApplyPose();
    }
    return true;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

std::string Animator::GetCurrentStateName(int layer) const {
    const AnimatorState* state = CurrentState(layer);
    return state ? state->name : std::string();
}

bool Animator::IsInState(int layer, std::string_view stateName) const {
    const AnimatorState* state = CurrentState(layer);
    return state && state->name == stateName;
}

// Seconds that one pass takes at the state's speed: a clip of 2 seconds at speed 2 gives 1. The
// animator's own speed is not included. Without a state or a clip the result is 0.
float Animator::GetCurrentClipLength(int layer) const {
    const AnimatorState* state = CurrentState(layer);
    return state && state->clip ? state->clip->length / state->speed : 0.0f;
}

float Animator::GetNormalizedTime(int layer) const {
    const AnimatorState* state = CurrentState(layer);
    if (!state) {
        return 0;
    }
    // Not wrapped: 2.5 in a looping state means halfway through its third pass.
    return static_cast<float>(layers_[static_cast<size_t>(layer)].time / state->Duration());
}

void Animator::OnEnable() {
    if (controller_) {
        ApplyPose();
    }
}

void Animator::LateUpdate() {
    Advance(updateUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(double seconds) {
    // A handler may destroy this animator during the loop, so members are touched afterwards only
    // if the reference still holds.
    const Ref<Component> self(this);
    for (size_t layer = 0; layer < layers_.size(); ++layer) {
        if (!AdvanceLayer(layer, seconds)) {
            break;
        }
    }
    if (self && controller_) {
        ApplyPose();
    }
}

// Plays one layer for the given seconds, cutting the time at each transition and spending the rest
// in the state entered. Returns false when the remaining layers must not advance: the animator is
// gone or inactive, or its controller was set again.
bool Animator::AdvanceLayer(size_t layerIndex, double seconds) {
    // Event handlers may replace the controller; this copy keeps its clips alive meanwhile.
    const std::shared_ptr<AnimatorController> controller = controller_;
    const unsigned controllerGeneration = controllerGeneration_;
    const AnimatorLayer& layer = controller->layers()[layerIndex];
    const Ref<Component> self(this);
    std::vector<const AnimationEvent*> events;
    for (int hop = 0;; ++hop) {
        LayerPlayback& playback = layers_[layerIndex];
        const AnimatorState& state = layer.states[static_cast<size_t>(playback.state)];
        const double rate = static_cast<double>(speed_) * state.speed;
        const double start = playback.time;
        double end = start + seconds * rate;
        const AnimatorTransition* transition = nullptr;
        // After the last allowed transition none is looked for, so the remaining time plays out in
        // the state reached and the loop ends.
        if (hop < kMaxTransitionsPerStep) {
            double at = end;
            transition = NextTransition(layer, playback, end, at);
            end = at;
        }
        // Both are copied before events are called, since a handler can change the playback
        // through Play.
        const bool fresh = playback.fresh;
        const unsigned generation = playback.generation;
        // The new time is stored before the handlers run, so they read the current position and a
        // Play from one of them is not overwritten.
        playback.time = end;
        playback.fresh = false;

        if (state.clip) {
            events.clear();
            state.clip->CollectEvents(start, end, fresh, state.loop, events);
            for (const AnimationEvent* event : events) {
                Dispatch(*event, controller->fileName());
                if (!self || controller_ != controller ||
                    controllerGeneration_ != controllerGeneration) {
                    return false;
                }
                if (layers_[layerIndex].generation != generation) {
                    // Play jumped elsewhere; the jump decides this layer's frame.
                    return isActiveAndEnabled();
                }
            }
        }
        if (!isActiveAndEnabled()) {
            return false;
        }
        if (!transition) {
            return true;
        }
        // State time is turned back into seconds. At rate 2, moving from 0.8 to 1.0 uses 0.1
        // seconds, and the rest goes to the next round. At rate 0 no time was used, and the
        // division must be avoided.
        if (rate > 0) {
            seconds = std::max(0.0, seconds - (end - start) / rate);
        }
        // A handler may have reset the trigger; the rest of the time stays in this state.
        if (!ConditionsHold(*transition)) {
            continue;
        }
        ConsumeTriggers(*transition);
        // The state being left shows its frame at the moment of leaving: an exit at the end of
        // a clip leaves its last frame behind, not the one of the previous frame.
        WriteState(*controller, state, end);
        LayerPlayback& entered = layers_[layerIndex];
        entered.state = transition->to;
        entered.time = 0;
        entered.fresh = true;
    }
}

// Picks the transition that comes due first within the step and sets `at` to its state time;
// without one, `at` is left alone. Times are compared in durations of the state, the unit of exit
// times.
const AnimatorTransition* Animator::NextTransition(const AnimatorLayer& layer,
                                                   const LayerPlayback& playback, double end,
                                                   double& at) const {
    const AnimatorState& state = layer.states[static_cast<size_t>(playback.state)];
    const double duration = state.Duration();
    const double from = playback.time / duration;
    const double to = end / duration;
    const AnimatorTransition* best = nullptr;
    double bestAt = 0;
    auto consider = [&](const AnimatorTransition& transition) {
        if (!ConditionsHold(transition)) {
            return;
        }
        // Without an exit time a transition is due at the very start of the step.
        double point = from;
        if (transition.hasExitTime &&
            !ExitPoint(transition.exitTime, from, to, playback.fresh, state.loop, point)) {
            return;
        }
        // Only a strictly earlier point wins, so ties go to the transition considered first: those
        // from any state before the state's own, each in listed order.
        if (!best || point < bestAt) {
            best = &transition;
            bestAt = point;
        }
    };
    for (const AnimatorTransition& transition : layer.anyStateTransitions) {
        consider(transition);
    }
    for (const AnimatorTransition& transition : state.transitions) {
        consider(transition);
    }
    if (best) {
        at = bestAt * duration;
    }
    return best;
}

// Every condition must match its value. A transition without conditions always passes, so only its
// exit time can hold it back.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimatorCondition& condition) {
                           return values_[static_cast<size_t>(condition.parameter)] ==
                                  condition.value;
                       });
}

// Clears the triggers a taken transition tested, so that one SetTrigger causes one transition.
// Bools keep their value.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto index = static_cast<size_t>(condition.parameter);
        if (controller_->parameters()[index].type == AnimatorParameterType::TRIGGER) {
            values_[index] = false;
        }
    }
}

void Animator::Dispatch(const AnimationEvent& event, const std::string& fileName) {
    // Handlers may add or remove components; visit the ones present now, by weak reference.
    std::vector<Ref<Component>> components;
    for (Component* component : gameObject()->GetComponents<Component>()) {
        components.emplace_back(component);
    }
    bool handled = false;
    for (const Ref<Component>& component : components) {
        if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(component.Get())) {
            // The call stands before the `||` so that later receivers are still asked after one
            // has handled the event.
            handled = receiver->OnAnimationEvent(event) || handled;
        }
    }
    if (!handled) {
        AnimatorLog::ErrorOnce("Animator " + fileName +
                               ": no component handles the animation event " +
                               Quote(event.functionName));
    }
}

void Animator::ApplyPose() {
    // Writing the active flag can run other components' handlers; keep the clips alive.
    const std::shared_ptr<AnimatorController> controller = controller_;
    // Layers are written in order, so a later one overrides an earlier one where both animate the
    // same property. The loop stops once a handler has replaced the controller, as the states no
    // longer match it.
    for (size_t i = 0; i < layers_.size() && controller_ == controller; ++i) {
        WriteState(*controller,
                   controller->layers()[i].states[static_cast<size_t>(layers_[i].state)],
                   layers_[i].time);
    }
}

void Animator::WriteState(const AnimatorController& controller, const AnimatorState& state,
                          double time) {
    // A state without a clip writes nothing, so the objects keep what was last written to them.
    if (!state.clip) {
        return;
    }
    const float clipTime = state.clip->LocalTime(time, state.loop);
    GameObject& root = *gameObject();
    for (const AnimationCurve& curve : state.clip->curves) {
        targets_.Write(root, controller, curve, clipTime);
    }
}

int Animator::ParameterIndex(const std::string& name, AnimatorParameterType type) const {
    if (!controller_) {
        return -1;
    }
    int index = controller_->FindParameter(name);
    // A parameter of the other type counts as missing, so a bool can't be set through SetTrigger.
    if (index < 0 || controller_->parameters()[static_cast<size_t>(index)].type != type) {
        AnimatorLog::WarningOnce("Animator " + controller_->fileName() + ": no " +
                                 (type == AnimatorParameterType::TRIGGER ? "trigger " : "bool ") +
                                 Quote(name));
        return -1;
    }
    return index;
}

// Null without a controller or for a layer out of range, which lets the getters answer with an
// empty name, false or 0.
const AnimatorState* Animator::CurrentState(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(layer);
    return &controller_->layers()[index].states[static_cast<size_t>(layers_[index].state)];
}

void Animator::LogFailure(const std::string& error) const {
    AnimatorLog::ErrorOnce("Animator " + error);
}

}  // namespace engine
