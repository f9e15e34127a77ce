/*
 * Checks how animator controllers are read from JSON and how faulty ones are refused. One test
 * loads an asset from disk and follows its layers, states, clips and transitions; another parses
 * text built in place to pin down looping and event order. The rest is a table of malformed
 * controllers run through a single parameterized test. Small helpers assemble the JSON from
 * fragments, so a case spells out little more than the part under test, and the errors are
 * expected to start with the file name given to the parser.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

namespace engine {
namespace {

// The asset is found relative to this source file, so it has to stay in the data folder next to
// it.
const std::string kCellAsset =
    (std::filesystem::path(__FILE__).parent_path() / "data" / "animator_cell.json").string();

// A one-layer controller with the trigger SHOW, from its clips and states.
std::string Controller(const std::string& clips, const std::string& states,
                       const std::string& anyState = "[]",
                       const std::string& parameters = R"([{"name": "SHOW", "type": "trigger"}])") {
    // The fragments are pasted in as raw JSON, so callers must pass complete arrays. No default
    // state is written, which the loader accepts; a case that needs one has to spell out its own
    // JSON.
    return R"({"parameters": )" + parameters + R"(, "clips": )" + clips +
           R"(, "layers": [{"name": "Base", "states": )" + states + R"(, "anyState": )" + anyState +
           "}]}";
}

const std::string kClip = R"([{"name": "Show", "length": 1}])";

// The clip has one curve, on the path "Icon", which is why the expected errors speak of curve 0.
// The keys are pasted unquoted so that a case can give them any JSON type.
std::string ClipWithCurve(const std::string& property, const std::string& keys) {
    return R"([{"name": "Show", "length": 1, "curves": [{"path": "Icon", "property": ")" +
           property + R"(", "keys": )" + keys + "}]}]";
}

TEST(AnimatorControllerTest, LoadsTheCellAsset) {
    std::string error;
    auto controller = AnimatorController::Load(kCellAsset, error);
    ASSERT_TRUE(controller) << error;
    EXPECT_EQ(controller->fileName(), kCellAsset);
    ASSERT_EQ(controller->layers().size(), 1u);
    const AnimatorLayer& layer = controller->layers()[0];
    EXPECT_EQ(layer.name, "Base Layer");
    // The default state is an index into the states and not a name, as is the target of a
    // transition below. The index is signed, hence the casts.
    EXPECT_EQ(layer.states[static_cast<size_t>(layer.defaultState)].name, "Hidden");
    ASSERT_EQ(layer.states.size(), 4u);
    // States keep the order of the asset: the one playing "Appear" must stay at 1 and the looping
    // one at 2 for the checks below.
    const AnimatorState& appear = layer.states[1];
    // A state may have no clip, so this is asserted before the clip is dereferenced.
    ASSERT_TRUE(appear.clip);
    EXPECT_EQ(appear.clip->name, "Appear");
    EXPECT_FLOAT_EQ(appear.clip->length, 0.5f);
    ASSERT_EQ(appear.transitions.size(), 1u);
    EXPECT_TRUE(appear.transitions[0].hasExitTime);
    EXPECT_EQ(layer.states[static_cast<size_t>(appear.transitions[0].to)].name, "Idle");
    EXPECT_TRUE(layer.states[2].loop) << "a state loops as its clip does unless it says";
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    // The comparison is exact, so the order of the paths matters, each may appear only once, and
    // the empty path is listed too.
    EXPECT_EQ(controller->targetPaths(),
              (std::vector<std::string>{"", "Frame", "Frame/Badge", "Frame/Glow"}));
    ASSERT_EQ(appear.clip->events.size(), 1u);
    EXPECT_EQ(appear.clip->events[0].functionName, "DisableAnimator");
}

TEST(AnimatorControllerTest, MissingFileNamesThePath) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Load("/nonexistent/cell.json", error));
    // The whole message is compared: the path as it was given, a colon and the reason.
    EXPECT_EQ(error, "/nonexistent/cell.json: cannot open the file");
}

TEST(AnimatorControllerTest, StateLoopOverridesTheClipAndEventsAreSortedByTime) {
    std::string error;
    // The events are listed as B at 0.5, A at 0.2 and C at 0.5, and must come out as A, B, C. B
    // and C share a time, so the sort has to keep their order in the file.
    auto controller = AnimatorController::Parse(
        Controller(R"([{"name": "Show", "length": 1, "loop": true, "events": [
                        {"time": 0.5, "function": "B", "string": "s", "int": 7, "float": 1.5},
                        {"time": 0.2, "function": "A"},
                        {"time": 0.5, "function": "C"}]}])",
                   R"([{"name": "A", "clip": "Show", "loop": false}])"),
        "sorted.json", error);
    ASSERT_TRUE(controller) << error;
    // The clip says it loops and the state says it does not; the state wins.
    EXPECT_FALSE(controller->layers()[0].states[0].loop);
    const auto& events = controller->clips()[0].events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].functionName, "A");
    EXPECT_EQ(events[1].functionName, "B");
    EXPECT_EQ(events[2].functionName, "C");
    // Checking B's arguments after the reordering shows that they moved together with their event.
    EXPECT_EQ(events[1].stringParameter, "s");
    EXPECT_EQ(events[1].intParameter, 7);
    EXPECT_FLOAT_EQ(events[1].floatParameter, 1.5f);
}

struct MalformedCase {
    // This doubles as the test name once other characters are replaced, so two cases must not end
    // up with the same letters and digits.
    const char* what;
    std::string json;
    // Part of the error after "cells.json: ", naming the culprit.
    std::string culprit;
};

// GoogleTest finds this function through the namespace of the type, so it must stay in the same
// one. Without it a failing case would be printed as raw bytes.
void PrintTo(const MalformedCase& malformed, std::ostream* out) {
    *out << malformed.what;
}

// The class is empty because it only ties the case type to the parameterized test.
class AnimatorControllerMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(AnimatorControllerMalformedTest, FailsNamingTheFileAndTheCulprit) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse(GetParam().json, "cells.json", error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("cells.json: ", 0), 0u) << error;
    // The culprit is looked for anywhere after that, because many cases give only the telling part
    // of a longer message.
    EXPECT_NE(error.find(GetParam().culprit), std::string::npos) << error;
}

// The single state plays "Show", the name used by the shared clip and by the curve helper, so
// cases that break something else still refer to a clip that exists.
const std::string kState = R"([{"name": "A", "clip": "Show"}])";

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerMalformedTest,
    ::testing::Values(
        MalformedCase{"not json", "{\"layers\": [", "not valid JSON"},
        MalformedCase{"empty text", "", "not valid JSON"},
        MalformedCase{"number beyond a double", R"({"layers": [1e400]})", "not valid JSON"},
        MalformedCase{"not an object", "[]", "the controller is not an object"},
        MalformedCase{"no layers", R"({"clips": []})", "the controller has no layers"},
        MalformedCase{"misspelt top key", R"({"layer": []})", "unknown key \"layer\""},
        MalformedCase{"missing clip", Controller(kClip, R"([{"name": "A", "clip": "Shwo"}])"),
                      "state \"A\" of layer \"Base\" names the missing clip \"Shwo\""},
        MalformedCase{"missing target state", Controller(kClip, R"([{"name": "A", "transitions": [
                          {"to": "Idel", "conditions": [{"parameter": "SHOW"}]}]}])"),
                      "transition from \"A\" of layer \"Base\" to \"Idel\" leads to a missing"},
        MalformedCase{
            "missing any-state target",
            Controller(kClip, kState, R"([{"to": "Gone", "conditions": [{"parameter": "SHOW"}]}])"),
            "to \"Gone\" leads to a missing state"},
        MalformedCase{"missing default state",
                      R"({"clips": [], "layers": [{"name": "Base", "defaultState": "Gone",
                          "states": [{"name": "A"}]}]})",
                      "the default state \"Gone\" of layer \"Base\" does not exist"},
        MalformedCase{"unknown property",
                      Controller(ClipWithCurve("colour", R"([{"time": 0, "value": 1}])"), kState),
                      "curve 0 of clip \"Show\" has the unknown property \"colour\""},
        MalformedCase{"undeclared parameter", Controller(kClip, R"([{"name": "A", "transitions": [
                          {"to": "A", "conditions": [{"parameter": "HIDE"}]}]}])"),
                      "names the missing parameter \"HIDE\""},
        MalformedCase{"keys out of order",
                      Controller(ClipWithCurve("scale.x", R"([{"time": 0.5, "value": 1},
                                                              {"time": 0.2, "value": 0}])"),
                                 kState),
                      "the keys of curve 0 of clip \"Show\" are not in time order"},
        MalformedCase{"key after the end",
                      Controller(ClipWithCurve("rotation", R"([{"time": 2, "value": 1}])"), kState),
                      "key 0 of curve 0 of clip \"Show\" lies outside the clip"},
        MalformedCase{"number as sprite",
                      Controller(ClipWithCurve("sprite", R"([{"time": 0, "value": 3}])"), kState),
                      "is not a sprite name"},
        MalformedCase{"eased active flag",
                      Controller(ClipWithCurve("active", R"([{"time": 0, "value": true,
                                                             "ease": "linear"}])"),
                                 kState),
                      "key 0 of curve 0 of clip \"Show\" can only step"},
        MalformedCase{"unknown ease",
                      Controller(ClipWithCurve("alpha", R"([{"time": 0, "value": 1,
                                                            "ease": "bounce"}])"),
                                 kState),
                      "unknown ease \"bounce\""},
        MalformedCase{"no keys", Controller(ClipWithCurve("alpha", "[]"), kState),
                      "curve 0 of clip \"Show\" has no keys"},
        MalformedCase{"same curve twice",
                      Controller(R"([{"name": "Show", "length": 1, "curves": [
                          {"path": "Icon", "property": "alpha", "keys": [{"time": 0, "value": 1}]},
                          {"path": "Icon", "property": "alpha", "keys": [{"time": 0, "value": 0}]}
                          ]}])",
                                 kState),
                      "clip \"Show\" animates alpha of \"Icon\" twice"},
        MalformedCase{"transition that can never fire",
                      Controller(kClip, R"([{"name": "A", "transitions": [{"to": "A"}]}])"),
                      "from \"A\" of layer \"Base\" to \"A\" has neither conditions nor an exit"},
        MalformedCase{"any-state exit time",
                      Controller(kClip, kState, R"([{"to": "A", "exitTime": 0.5}])"),
                      "from any state of layer \"Base\" to \"A\" cannot have an exit time"},
        MalformedCase{"two states of one name",
                      Controller(kClip, R"([{"name": "A"}, {"name": "A"}])"),
                      "layer \"Base\" has two states named \"A\""},
        MalformedCase{"zero-length clip", Controller(R"([{"name": "Show", "length": 0}])", kState),
                      "clip \"Show\" is shorter than 0.001 seconds"},
        MalformedCase{
            "event without function",
            Controller(R"([{"name": "Show", "length": 1, "events": [{"time": 0}]}])", kState),
            "event 0 of clip \"Show\" has no \"function\""},
        MalformedCase{"fractional int argument",
                      Controller(R"([{"name": "Show", "length": 1, "events": [
                          {"time": 0, "function": "F", "int": 1.5}]}])",
                                 kState),
                      "\"int\" of event 0 of clip \"Show\" is not a 32-bit integer"},
        MalformedCase{"stopped state",
                      Controller(kClip, R"([{"name": "A", "clip": "Show", "speed": 0}])"),
                      "the speed of state \"A\" of layer \"Base\" is not above 0"},
        MalformedCase{"bool condition without value",
                      Controller(kClip, R"([{"name": "A", "transitions": [
                          {"to": "A", "conditions": [{"parameter": "Open"}]}]}])",
                                 "[]", R"([{"name": "Open", "type": "bool"}])"),
                      "needs a true or false \"value\" for the bool \"Open\""},
        MalformedCase{"unknown parameter type",
                      Controller(kClip, kState, "[]", R"([{"name": "N", "type": "int"}])"),
                      "parameter \"N\" has the unknown type \"int\""},
        MalformedCase{
            "misspelt transition key", Controller(kClip, R"([{"name": "A", "transitions": [
                          {"to": "A", "exittime": 0.5}]}])"),
            "unknown key \"exittime\" in the transition from \"A\" of layer \"Base\" to \"A\""},
        MalformedCase{"string length", Controller(R"([{"name": "Show", "length": "1"}])", kState),
                      "\"length\" of clip \"Show\" is not a number"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
        // GoogleTest refuses spaces and hyphens in parameter names, so "any-state exit time"
        // becomes "any_state_exit_time".
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast is needed because std::isalnum is undefined for negative values, which a
            // plain char can hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

}  // namespace
}  // namespace engine
