/*
 * Turns controller text into parameters, clips and layers, refusing the whole document at the
 * first thing it does not accept. Read parses the text and hands sections of the JSON tree to the
 * Read* methods, which fill controller_ through its private members. The sections go in a fixed
 * order, parameters, clips, then layers, because conditions look up parameters and states look up
 * clips in what has already been stored. Errors travel as one exception type from any depth to
 * Read, so the readers return plain values and pass a "where" text down for the message.
 */
#include "engine/anim/AnimatorControllerParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace engine {
namespace {

using nlohmann::json;

// Thrown inside the parser only; Read turns it into the error text.
struct ParseFailure {
    // Names the culprit and what is wrong with it; Read copies it unchanged into its error.
    std::string reason;
};

// Being noreturn, it lets callers go on after a failed check without an else: a pointer tested for
// null just before can be dereferenced on the following lines.
[[noreturn]] void Fail(std::string reason) {
    throw ParseFailure{std::move(reason)};
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Clips shorter than this would make a long frame pass through their events thousands of times.
constexpr double kMinClipLength = 0.001;

// The one list of property names a curve may use, searched by name in ReadCurve and by value in
// PropertyName. The size is written out, so a new property needs a row here and a higher count.
// ReadKey takes any property other than SPRITE and ACTIVE to have numeric values.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 8> kProperties{{
    {"position.x", AnimatedProperty::POSITION_X},
    {"position.y", AnimatedProperty::POSITION_Y},
    {"scale.x", AnimatedProperty::SCALE_X},
    {"scale.y", AnimatedProperty::SCALE_Y},
    {"rotation", AnimatedProperty::ROTATION},
    {"alpha", AnimatedProperty::ALPHA},
    {"sprite", AnimatedProperty::SPRITE},
    {"active", AnimatedProperty::ACTIVE},
}};

// Names accepted for a key's "ease"; the match is exact, including case.
constexpr std::array<std::pair<std::string_view, KeyEase>, 3> kEases{{
    {"linear", KeyEase::LINEAR},
    {"step", KeyEase::STEP},
    {"easeInOut", KeyEase::EASE_IN_OUT},
}};

// Must come before AllowKeys and Find: nlohmann's find on a value that is not an object just
// reports nothing found, so a list in place of an object would be blamed for a missing key.
// Returns its argument so that the check can wrap an expression.
const json& ExpectObject(const json& value, const std::string& where) {
    if (!value.is_object()) {
        Fail(where + " is not an object");
    }
    return value;
}

// Unknown keys are most often misspelt known ones; silently ignoring them hides the mistake.
void AllowKeys(const json& object, std::initializer_list<std::string_view> keys,
               const std::string& where) {
    for (const auto& item : object.items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
            Fail("unknown key " + Quote(item.key()) + " in " + where);
        }
    }
}

// Null means the key is absent. A key that is present with a JSON null still gives a pointer, so
// "speed": null fails as not a number instead of taking the default.
const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A null fallback makes the key required. The fallback stands in for an absent key only, never for
// a value of the wrong type, and is copied out, so it need only live through the call.
std::string String(const json& object, const char* key, const std::string& where,
                   const std::string* fallback = nullptr) {
    const json* value = Find(object, key);
    if (!value) {
        if (fallback) {
            return *fallback;
        }
        Fail(where + " has no " + Quote(key));
    }
    if (!value->is_string()) {
        Fail(Quote(key) + " of " + where + " is not a string");
    }
    return value->get<std::string>();
}

// For things that are looked up or reported by name. Callers pass a label with an index, such as
// "clip 2", and switch to one with the quoted name once this has returned.
std::string Name(const json& object, const std::string& where) {
    std::string name = String(object, "name", where);
    if (name.empty()) {
        Fail(where + " has an empty name");
    }
    return name;
}

// Accepts whole and fractional JSON numbers alike. Without a fallback the key is required; ranges
// are left to the caller, which knows what the number means.
double Number(const json& object, const char* key, const std::string& where,
              std::optional<double> fallback = std::nullopt) {
    const json* value = Find(object, key);
    if (!value) {
        if (fallback) {
            return *fallback;
        }
        Fail(where + " has no " + Quote(key));
    }
    if (!value->is_number()) {
        Fail(Quote(key) + " of " + where + " is not a number");
    }
    return value->get<double>();
}

// Takes only JSON true or false; 1 or "true" fails. It has no required form, so a caller that
// needs the value to be present, as ReadCondition does, checks with Find itself.
bool Boolean(const json& object, const char* key, const std::string& where, bool fallback) {
    const json* value = Find(object, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_boolean()) {
        Fail(Quote(key) + " of " + where + " is not true or false");
    }
    return value->get<bool>();
}

// An absent list reads as an empty one, and callers that need entries test for empty afterwards.
// The shared static gives that case something lasting to refer to, since the result is a reference
// that callers keep while they loop.
const json& Array(const json& object, const char* key, const std::string& where) {
    static const json empty = json::array();
    const json* value = Find(object, key);
    if (!value) {
        return empty;
    }
    if (!value->is_array()) {
        Fail(Quote(key) + " of " + where + " is not a list");
    }
    return *value;
}

// The reverse lookup of kProperties, used to word the message about a property animated twice.
std::string PropertyName(AnimatedProperty property) {
    for (const auto& [name, value] : kProperties) {
        if (value == property) {
            return std::string(name);
        }
    }
    return {};
}

}  // namespace

bool AnimatorControllerParser::Read(std::string_view text, std::string& error) {
    try {
        json root;
        // Only parsing can end in a nlohmann exception that is turned into an error here. The
        // outer catch takes ParseFailure alone, so each later get has to follow a check of the
        // value's type; a json exception thrown by one would leave Read.
        try {
            root = json::parse(text);
        } catch (const json::exception& e) {
            // A parse error, or a number too large for a double, which nlohmann reports apart.
            Fail(std::string("not valid JSON: ") + e.what());
        }
        ExpectObject(root, "the controller");
        AllowKeys(root, {"parameters", "clips", "layers"}, "the controller");
        ReadParameters(Array(root, "parameters", "the controller"));
        ReadClips(Array(root, "clips", "the controller"));
        const json& layers = Array(root, "layers", "the controller");
        // Covers both an absent list and an empty one. Parameters and clips may be left out, but
        // an animator needs at least one layer to have a state to be in.
        if (layers.empty()) {
            Fail("the controller has no layers");
        }
        controller_.layers_.reserve(layers.size());
        for (size_t i = 0; i < layers.size(); ++i) {
            ReadLayer(layers[i], "layer " + std::to_string(i));
        }
    } catch (const ParseFailure& failure) {
        error = failure.reason;
        return false;
    }
    return true;
}

void AnimatorControllerParser::ReadParameters(const json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "parameter " + std::to_string(i);
        const json& object = ExpectObject(list[i], where);
        AllowKeys(object, {"name", "type", "default"}, where);
        AnimatorParameter parameter;
        parameter.name = Name(object, where);
        const std::string named = "parameter " + Quote(parameter.name);
        // The new parameter is stored only at the end of the pass, so this search sees just the
        // earlier ones. Names are shared across types: a bool and a trigger cannot both be "jump",
        // as conditions refer to a parameter by name alone.
        if (controller_.FindParameter(parameter.name) >= 0) {
            Fail("two parameters are named " + Quote(parameter.name));
        }
        const std::string type = String(object, "type", named);
        if (type == "trigger") {
            parameter.type = AnimatorParameterType::TRIGGER;
            // Refused even when the default is false, since a trigger has no default to configure.
            if (Find(object, "default")) {
                Fail("trigger " + Quote(parameter.name) + " cannot have a default");
            }
        } else if (type == "bool") {
            parameter.type = AnimatorParameterType::BOOL;
            parameter.defaultBool = Boolean(object, "default", named, false);
        } else {
            Fail(named + " has the unknown type " + Quote(type));
        }
        controller_.parameters_.push_back(std::move(parameter));
    }
}

void AnimatorControllerParser::ReadClips(const json& list) {
    // States point into the clip list, so it gets its final size before the first clip.
    controller_.clips_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "clip " + std::to_string(i);
        const json& object = ExpectObject(list[i], where);
        AllowKeys(object, {"name", "length", "loop", "curves", "events"}, where);
        AnimationClip& clip = controller_.clips_[i];
        clip.name = Name(object, where);
        const std::string named = "clip " + Quote(clip.name);
        // Looks only at the clips before this one. The list already has its full size, and the
        // entries after i are still unnamed.
        for (size_t j = 0; j < i; ++j) {
            if (controller_.clips_[j].name == clip.name) {
                Fail("two clips are named " + Quote(clip.name));
            }
        }
        const double length = Number(object, "length", named);
        if (length < kMinClipLength) {
            Fail(named + " is shorter than 0.001 seconds");
        }
        // Set before the curves and events are read, because ReadKey and ReadEvent check their
        // times against it.
        clip.length = static_cast<float>(length);
        clip.loop = Boolean(object, "loop", named, false);

        const json& curves = Array(object, "curves", named);
        // The target and property pairs this clip animates so far. A second curve for the same
        // pair would compete for one value, so it is refused; "alpha" of the object itself and
        // "alpha" of "arm" are different pairs and both pass.
        std::set<std::pair<int, AnimatedProperty>> animated;
        for (size_t c = 0; c < curves.size(); ++c) {
            AnimationCurve curve =
                ReadCurve(curves[c], clip, "curve " + std::to_string(c) + " of " + named);
            if (!animated.insert({curve.target, curve.property}).second) {
                Fail(named + " animates " + PropertyName(curve.property) + " of " +
                     Quote(controller_.targetPaths_[static_cast<size_t>(curve.target)]) + " twice");
            }
            clip.curves.push_back(std::move(curve));
        }

        const json& events = Array(object, "events", named);
        for (size_t e = 0; e < events.size(); ++e) {
            clip.events.push_back(
                ReadEvent(events[e], clip, "event " + std::to_string(e) + " of " + named));
        }
        // Events may be listed in any order, unlike keys. The stable sort keeps file order among
        // equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(
            clip.events.begin(), clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

AnimationCurve AnimatorControllerParser::ReadCurve(const json& object, const AnimationClip& clip,
                                                   const std::string& where) {
    ExpectObject(object, where);
    AllowKeys(object, {"path", "property", "keys"}, where);
    static const std::string self;
    AnimationCurve curve;
    // Without a "path" the curve animates the animator's own object. The path itself is not kept
    // in the curve, only its index in targetPaths_.
    curve.target = TargetIndex(String(object, "path", where, &self));
    const std::string property = String(object, "property", where);
    auto known = std::find_if(kProperties.begin(), kProperties.end(),
                              [&](const auto& entry) { return entry.first == property; });
    if (known == kProperties.end()) {
        Fail(where + " has the unknown property " + Quote(property));
    }
    curve.property = known->second;
    const json& keys = Array(object, "keys", where);
    if (keys.empty()) {
        Fail(where + " has no keys");
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        AnimationKey key =
            ReadKey(keys[k], curve.property, clip, "key " + std::to_string(k) + " of " + where);
        // Equal times are allowed, so 0, 0.5, 0.5 passes while 0, 0.5, 0.2 fails. Keys are refused
        // rather than sorted.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            Fail("the keys of " + where + " are not in time order");
        }
        curve.keys.push_back(std::move(key));
    }
    return curve;
}

AnimationKey AnimatorControllerParser::ReadKey(const json& object, AnimatedProperty property,
                                               const AnimationClip& clip,
                                               const std::string& where) {
    ExpectObject(object, where);
    AllowKeys(object, {"time", "value", "ease"}, where);
    AnimationKey key;
    const double time = Number(object, "time", where);
    if (time < 0 || time > clip.length) {
        Fail(where + " lies outside the clip");
    }
    key.time = static_cast<float>(time);
    const json* value = Find(object, "value");
    if (!value) {
        Fail(where + " has no \"value\"");
    }
    // The property decides which field of the key is filled: sprite for a name, value for
    // everything else. This is why ReadCurve settles the property before it reads any key.
    if (property == AnimatedProperty::SPRITE) {
        if (!value->is_string() && !value->is_null()) {
            Fail(where + " is not a sprite name or null");
        }
        // A null sprite is stored as an empty name.
        key.sprite = value->is_string() ? value->get<std::string>() : std::string();
    } else if (property == AnimatedProperty::ACTIVE) {
        if (!value->is_boolean()) {
            Fail(where + " is not true or false");
        }
        // The active flag shares the numeric field: true is 1 and false is 0.
        key.value = value->get<bool>() ? 1.0f : 0.0f;
    } else {
        if (!value->is_number()) {
            Fail(where + " is not a number");
        }
        key.value = value->get<float>();
    }
    // For properties that cannot be blended the default ease is step instead of linear, so such
    // keys can leave "ease" out. Writing "linear" for one is an error, not something quietly
    // changed to step.
    const bool stepOnly = AnimationCurve::IsStepOnly(property);
    static const std::string linear = "linear";
    static const std::string step = "step";
    const std::string ease = String(object, "ease", where, stepOnly ? &step : &linear);
    auto known = std::find_if(kEases.begin(), kEases.end(),
                              [&](const auto& entry) { return entry.first == ease; });
    if (known == kEases.end()) {
        Fail(where + " has the unknown ease " + Quote(ease));
    }
    if (stepOnly && known->second != KeyEase::STEP) {
        Fail(where + " can only step");
    }
    key.ease = known->second;
    return key;
}

AnimationEvent AnimatorControllerParser::ReadEvent(const json& object, const AnimationClip& clip,
                                                   const std::string& where) {
    ExpectObject(object, where);
    AllowKeys(object, {"time", "function", "string", "int", "float"}, where);
    AnimationEvent event;
    const double time = Number(object, "time", where);
    if (time < 0 || time > clip.length) {
        Fail(where + " lies outside the clip");
    }
    event.time = static_cast<float>(time);
    event.functionName = String(object, "function", where);
    if (event.functionName.empty()) {
        Fail(where + " has an empty function name");
    }
    static const std::string none;
    event.stringParameter = String(object, "string", where, &none);
    // When the key is absent the event keeps its own initial value. A number written with a
    // fraction, even 3.0, is not an integer to nlohmann and fails. The range is compared in 64
    // bits before narrowing: 2147483647 passes and 2147483648 fails.
    if (const json* value = Find(object, "int")) {
        if (!value->is_number_integer() ||
            value->get<int64_t>() < std::numeric_limits<int>::min() ||
            value->get<int64_t>() > std::numeric_limits<int>::max()) {
            Fail("\"int\" of " + where + " is not a 32-bit integer");
        }
        event.intParameter = value->get<int>();
    }
    event.floatParameter = static_cast<float>(Number(object, "float", where, 0.0));
    return event;
}

void AnimatorControllerParser::ReadLayer(const json& object, const std::string& where) {
    ExpectObject(object, where);
    AllowKeys(object, {"name", "defaultState", "states", "anyState"}, where);
    AnimatorLayer& layer = controller_.layers_.emplace_back();
    layer.name = Name(object, where);
    const std::string named = "layer " + Quote(layer.name);
    // The new layer is already the last element, so the loop stops one short of it; otherwise
    // every layer would clash with itself.
    for (size_t i = 0; i + 1 < controller_.layers_.size(); ++i) {
        if (controller_.layers_[i].name == layer.name) {
            Fail("two layers are named " + Quote(layer.name));
        }
    }

    // Transitions name states that may come later, so every state is named first.
    const json& states = Array(object, "states", named);
    if (states.empty()) {
        Fail(named + " has no states");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string stateWhere = "state " + std::to_string(i) + " of " + named;
        const json& state = ExpectObject(states[i], stateWhere);
        std::string name = Name(state, stateWhere);
        // Checked before the state is added, so the search covers only the names that came
        // earlier.
        if (layer.FindState(name) >= 0) {
            Fail(named + " has two states named " + Quote(name));
        }
        layer.states.emplace_back().name = std::move(name);
    }
    // The second pass relies on the first having added one state per list entry in the same order,
    // so index i means the same state in both. No state is added from here on, which keeps the
    // state reference and the indices stored in transitions valid.
    for (size_t i = 0; i < states.size(); ++i) {
        const json& stateObject = states[i];
        AnimatorState& state = layer.states[i];
        const std::string stateWhere = "state " + Quote(state.name) + " of " + named;
        AllowKeys(stateObject, {"name", "clip", "speed", "loop", "transitions"}, stateWhere);
        // A state without this key keeps a null clip and is an empty state. A name that matches no
        // clip is an error, so a misspelt clip does not turn into an empty state.
        if (Find(stateObject, "clip")) {
            const std::string clipName = String(stateObject, "clip", stateWhere);
            state.clip = controller_.FindClip(clipName);
            if (!state.clip) {
                Fail(stateWhere + " names the missing clip " + Quote(clipName));
            }
        }
        const double speed = Number(stateObject, "speed", stateWhere, 1.0);
        if (speed <= 0) {
            Fail("the speed of " + stateWhere + " is not above 0");
        }
        state.speed = static_cast<float>(speed);
        // The state follows its clip's loop setting unless it gives its own, so two states can
        // play one clip, one looping and one not. An empty state defaults to false.
        state.loop = Boolean(stateObject, "loop", stateWhere, state.clip && state.clip->loop);
        const json& transitions = Array(stateObject, "transitions", stateWhere);
        const std::string from = "from " + Quote(state.name) + " of " + named;
        for (const json& transition : transitions) {
            state.transitions.push_back(ReadTransition(transition, layer, from, false));
        }
    }

    // With no "defaultState" the layer starts in the first state listed. Passing its name as the
    // fallback sends both cases through the same lookup.
    const std::string firstState = layer.states.front().name;
    const std::string defaultState = String(object, "defaultState", named, &firstState);
    layer.defaultState = layer.FindState(defaultState);
    if (layer.defaultState < 0) {
        Fail("the default state " + Quote(defaultState) + " of " + named + " does not exist");
    }
    for (const json& transition : Array(object, "anyState", named)) {
        layer.anyStateTransitions.push_back(
            ReadTransition(transition, layer, "from any state of " + named, true));
    }
}

AnimatorTransition AnimatorControllerParser::ReadTransition(const json& object,
                                                            const AnimatorLayer& layer,
                                                            const std::string& from,
                                                            bool anyState) {
    // The target is read before the other keys are checked so that later messages can name both
    // ends, as in: the transition from "idle" of layer "base" to "run".
    ExpectObject(object, "a transition " + from);
    const std::string to = String(object, "to", "a transition " + from);
    const std::string where = "the transition " + from + " to " + Quote(to);
    AllowKeys(object, {"to", "conditions", "hasExitTime", "exitTime", "duration"}, where);
    AnimatorTransition transition;
    // Resolved to an index within the same layer, so a transition cannot lead to another layer. A
    // state may lead to itself.
    transition.to = layer.FindState(to);
    if (transition.to < 0) {
        Fail(where + " leads to a missing state");
    }
    const json& conditions = Array(object, "conditions", where);
    for (size_t i = 0; i < conditions.size(); ++i) {
        transition.conditions.push_back(
            ReadCondition(conditions[i], "condition " + std::to_string(i) + " of " + where));
    }
    // Giving an "exitTime" is enough to turn it on: "exitTime": 0.5 alone means leaving halfway
    // through a pass. "hasExitTime": true alone uses 1, the end of the first pass, and an explicit
    // false wins over a given time.
    transition.hasExitTime =
        Boolean(object, "hasExitTime", where, Find(object, "exitTime") != nullptr);
    const double exitTime = Number(object, "exitTime", where, 1.0);
    if (exitTime < 0) {
        Fail("the exit time of " + where + " is below 0");
    }
    transition.exitTime = static_cast<float>(exitTime);
    if (Number(object, "duration", where, 0.0) < 0) {
        Fail("the duration of " + where + " is below 0");
    }
    // An exit time is measured in the source state's passes, and a transition from any state has
    // no single source. Together with the next check, this means such a transition needs at least
    // one condition.
    if (anyState && transition.hasExitTime) {
        Fail(where + " cannot have an exit time");
    }
    // With nothing to wait for, the transition would hold at once and its source state could never
    // stay current.
    if (!transition.hasExitTime && transition.conditions.empty()) {
        Fail(where + " has neither conditions nor an exit time");
    }
    return transition;
}

AnimatorCondition AnimatorControllerParser::ReadCondition(const json& object,
                                                          const std::string& where) {
    ExpectObject(object, where);
    AllowKeys(object, {"parameter", "value"}, where);
    const std::string name = String(object, "parameter", where);
    AnimatorCondition condition;
    condition.parameter = controller_.FindParameter(name);
    if (condition.parameter < 0) {
        Fail(where + " names the missing parameter " + Quote(name));
    }
    const AnimatorParameter& parameter =
        controller_.parameters_[static_cast<size_t>(condition.parameter)];
    // A trigger condition only asks whether the trigger is set, so a value would suggest a choice
    // that does not exist. A bool must spell its value out, even when it is true: "value": false
    // holds while the bool is false.
    if (parameter.type == AnimatorParameterType::TRIGGER) {
        if (Find(object, "value")) {
            Fail(where + " gives a value to the trigger " + Quote(name));
        }
    } else {
        const json* value = Find(object, "value");
        if (!value || !value->is_boolean()) {
            Fail(where + " needs a true or false \"value\" for the bool " + Quote(name));
        }
        condition.value = value->get<bool>();
    }
    return condition;
}

// Gives each distinct path one index, shared by the curves of all clips. Paths are only ever
// appended, in order of first use, so indices already handed out stay valid: the paths "arm",
// "leg", "arm" give 0, 1, 0.
int AnimatorControllerParser::TargetIndex(const std::string& path) {
    auto& paths = controller_.targetPaths_;
    auto it = std::find(paths.begin(), paths.end(), path);
    if (it != paths.end()) {
        return static_cast<int>(it - paths.begin());
    }
    paths.push_back(path);
    return static_cast<int>(paths.size() - 1);
}

}  // namespace engine
