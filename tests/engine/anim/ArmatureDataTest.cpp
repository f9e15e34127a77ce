/*
 * Checks how ArmatureData turns JSON into bones, slots and animations that refer to each other by
 * index, and how it refuses bad input. Parse takes the text and a file name and returns the data,
 * or a null result with the reason in the caller's error string. Load does the same from a path.
 * The good files pin down defaults, bone order and lookups, while a table of broken ones fixes the
 * exact wording of the messages.
 */
#include "engine/anim/ArmatureData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

// Bones declared child first, so that the order must come from the hierarchy.
constexpr const char* kHand = R"({
    "sprites": ["palm", "finger", "finger_bent"],
    "bones": [
        {"name": "tip", "parent": "arm", "x": 30},
        {"name": "arm", "x": 5, "y": -2, "rotation": 15, "scaleX": 2, "scaleY": 0.5}
    ],
    "slots": [
        {"name": "palm", "bone": "arm", "sprite": "palm", "pivot": [0, 0.5], "size": [40, 20]},
        {"name": "finger", "bone": "tip", "sprite": "finger", "alpha": 0.5}
    ],
    "animations": [
        {"name": "animtion0", "duration": 1.5,
         "bones": [{"bone": "tip", "keys": [{"time": 0}, {"time": 1, "rotation": 30, "ease": "step"}]}],
         "slots": [{"slot": "finger", "keys": [{"time": 0.5, "sprite": "finger_bent", "alpha": 0}]}]},
        {"name": "idle", "duration": 2}
    ]
})";

// Bones keep their position in the file as their index, and parents, slots and timelines are
// stored as such indices. The name comes from the file name without folder and extension, because
// this text gives none.
TEST(ArmatureDataTest, ReadsBonesSlotsAndAnimations) {
    std::string error;
    auto data = ArmatureData::Parse(kHand, "bundle/hand.json", error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name, "hand");
    EXPECT_EQ(data->fileName, "bundle/hand.json");
    ASSERT_EQ(data->bones.size(), 2u);
    // The tip is listed first and refers forward to index 1, so parents can be resolved only once
    // all bones have been read. A root has parent -1.
    EXPECT_EQ(data->bones[0].parent, 1);
    EXPECT_EQ(data->bones[1].parent, -1);
    EXPECT_EQ(data->bones[1].setup, (ArmatureTransform{5, -2, 15, 2, 0.5f}));
    // Fields left out mean no change: position and rotation 0, scale 1.
    EXPECT_EQ(data->bones[0].setup, (ArmatureTransform{30, 0, 0, 1, 1}));
    // Parents come before their children here, so a single walk along this list can build each
    // bone on a parent that is already done.
    EXPECT_EQ(data->boneOrder, (std::vector<int>{1, 0}));

    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[0].bone, 1);
    EXPECT_EQ(data->slots[0].pivot, (Vector2{0, 0.5f}));
    EXPECT_EQ(data->slots[0].size, (Vector2{40, 20}));
    // An absent size stays unset and is not stored as zero, which keeps it apart from a slot that
    // asks for a size of its own. The pivot, by contrast, defaults to the centre.
    EXPECT_FALSE(data->slots[1].size);
    EXPECT_EQ(data->slots[1].pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(data->slots[1].alpha, 0.5f);

    ASSERT_EQ(data->animations.size(), 2u);
    const ArmatureAnimationData& wave = data->animations[0];
    EXPECT_EQ(wave.name, "animtion0");
    EXPECT_FLOAT_EQ(wave.duration, 1.5f);
    ASSERT_EQ(wave.bones.size(), 1u);
    EXPECT_EQ(wave.bones[0].bone, 0);
    // A key without an ease is linear.
    EXPECT_EQ(wave.bones[0].keys[0].ease, ArmatureEase::LINEAR);
    EXPECT_EQ(wave.bones[0].keys[1].ease, ArmatureEase::STEP);
    EXPECT_FLOAT_EQ(wave.bones[0].keys[1].offset.rotation, 30);
    // Key values are offsets from the setup pose, so a scale the key does not mention is 1, the
    // factor that changes nothing.
    EXPECT_FLOAT_EQ(wave.bones[0].keys[1].offset.scaleX, 1);
    ASSERT_EQ(wave.slots.size(), 1u);
    // This timeline's single key is at 0.5, so a timeline need not begin at time 0.
    EXPECT_EQ(wave.slots[0].keys[0].sprite, "finger_bent");
    EXPECT_FLOAT_EQ(wave.slots[0].keys[0].alpha, 0);
    // No default is named in the file, so the first animation listed becomes the default.
    EXPECT_EQ(data->defaultAnimation, "animtion0");
    EXPECT_EQ(data->FindAnimation("idle"), 1);
    // An unknown name gives -1, which callers have to test before using the result as an index.
    EXPECT_EQ(data->FindAnimation("missing"), -1);
}

// Explicit values beat the fallbacks: "gift" over the file's "box", and "b" over the first
// animation. The empty bone list is accepted here, since only a missing list is an error.
TEST(ArmatureDataTest, NamedDefaultAnimationAndNameWin) {
    std::string error;
    auto data = ArmatureData::Parse(
        R"({"name": "gift", "defaultAnimation": "b", "bones": [],
            "animations": [{"name": "a", "duration": 1}, {"name": "b", "duration": 1}]})",
        "box.json", error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name, "gift");
    EXPECT_EQ(data->defaultAnimation, "b");
}

// Builds a file in which each bone hangs from the one before it. Chain(3) gives b0, b1 under b0
// and b2 under b1, so the number passed is also the depth of the last bone.
std::string Chain(int bones) {
    std::string json = R"({"bones": [{"name": "b0"})";
    for (int i = 1; i < bones; ++i) {
        json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" +
                std::to_string(i - 1) + "\"}";
    }
    return json + "]}";
}

TEST(ArmatureDataTest, RejectsMalformedFilesNamingTheFileAndTheCulprit) {
    // One broken file and the message it must produce. The text is a std::string because many
    // cases are joined from a common beginning, and "what" labels the case when a check fails.
    struct Case {
        const char* what;
        std::string json;
        const char* reason;
    };
    // Opens a file that is valid up to its slot list. Each case that uses it supplies the slots
    // and the closing brackets, so its fault is the only one in the text.
    const std::string slotOn = R"({"sprites": ["s"], "bones": [{"name": "b"}], "slots": [)";
    // The same idea with a valid slot added, left open inside the animation list.
    const std::string animated =
        R"({"sprites": ["s"], "bones": [{"name": "b"}],
            "slots": [{"name": "sl", "bone": "b"}], "animations": [)";
    // Some limits are easy to miss. 1e300 is a finite double but too large for a float, so it is
    // refused like an infinity. Chain(65) ends in b64, the sixty-fifth bone in line, one more than
    // allowed. Key times must rise strictly, so two keys at 0.5 fail, and messages count keys from
    // 1. In the cycle case the root r is sound, and the message names a, the first listed bone of
    // the loop.
    const Case cases[] = {
        {"not JSON", "{\"bones\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "the file must be a JSON object"},
        {"no bones", "{}", "the file needs \"bones\""},
        {"misspelt key", R"({"bones": [], "slot": []})", "the file has an unknown key \"slot\""},
        {"bones not a list", R"({"bones": {}})", "the file needs \"bones\" as a list"},
        {"bone without name", R"({"bones": [{"x": 1}]})",
         "a bone needs \"name\" as a non-empty string"},
        {"bone number as text", R"({"bones": [{"name": "b", "x": "3"}]})",
         "bone \"b\" \"x\" must be a finite number"},
        {"bone number too big", R"({"bones": [{"name": "b", "y": 1e300}]})",
         "bone \"b\" \"y\" must be a finite number"},
        {"duplicate bone", R"({"bones": [{"name": "b"}, {"name": "b"}]})", "duplicate bone \"b\""},
        {"missing parent", R"({"bones": [{"name": "arm", "parent": "torso"}]})",
         "bone \"arm\" names a missing parent \"torso\""},
        {"own parent", R"({"bones": [{"name": "a", "parent": "a"}]})",
         "bone \"a\" is its own ancestor"},
        {"cycle", R"({"bones": [{"name": "r"}, {"name": "a", "parent": "b"},
                                {"name": "b", "parent": "a"}]})",
         "bone \"a\" is its own ancestor"},
        {"too deep", Chain(65), "bone \"b64\" is nested deeper than 64 bones"},
        {"sprite listed twice", R"({"sprites": ["s", "s"], "bones": []})",
         "duplicate sprite \"s\""},
        {"slot on missing bone", slotOn + R"({"name": "sl", "bone": "leg"}]})",
         "slot \"sl\" names a missing bone \"leg\""},
        {"slot with unlisted sprite", slotOn + R"({"name": "sl", "bone": "b", "sprite": "x"}]})",
         "slot \"sl\" names a missing sprite \"x\""},
        {"duplicate slot", slotOn + R"({"name": "sl", "bone": "b"}, {"name": "sl", "bone": "b"}]})",
         "duplicate slot \"sl\""},
        {"slot alpha", slotOn + R"({"name": "sl", "bone": "b", "alpha": 2}]})",
         "slot \"sl\" needs \"alpha\" between 0 and 1"},
        {"slot pivot", slotOn + R"({"name": "sl", "bone": "b", "pivot": [1]}]})",
         "slot \"sl\" \"pivot\" must be a list of two numbers"},
        {"slot size", slotOn + R"({"name": "sl", "bone": "b", "size": [-1, 2]}]})",
         "slot \"sl\" needs a \"size\" that is not negative"},
        {"no duration", animated + R"({"name": "wave"}]})",
         "animation \"wave\" needs \"duration\""},
        {"zero duration", animated + R"({"name": "wave", "duration": 0}]})",
         "animation \"wave\" needs a \"duration\" above 0"},
        {"duplicate animation",
         animated + R"({"name": "wave", "duration": 1}, {"name": "wave", "duration": 2}]})",
         "duplicate animation \"wave\""},
        {"timeline of missing bone",
         animated +
             R"({"name": "wave", "duration": 1, "bones": [{"bone": "leg", "keys": [{"time": 0}]}]}]})",
         "animation \"wave\" names a missing bone \"leg\""},
        {"timeline of missing slot",
         animated +
             R"({"name": "wave", "duration": 1, "slots": [{"slot": "eye", "keys": [{"time": 0}]}]}]})",
         "animation \"wave\" names a missing slot \"eye\""},
        {"two timelines for a bone",
         animated +
             R"({"name": "wave", "duration": 1, "bones": [{"bone": "b", "keys": [{"time": 0}]},
                                                                 {"bone": "b", "keys": [{"time": 0}]}]}]})",
         "animation \"wave\" has a duplicate timeline for bone \"b\""},
        {"timeline without keys",
         animated + R"({"name": "wave", "duration": 1, "bones": [{"bone": "b", "keys": []}]}]})",
         "animation \"wave\" bone \"b\" needs at least one key"},
        {"key out of order",
         animated +
             R"({"name": "wave", "duration": 1, "bones": [{"bone": "b", "keys": [{"time": 0.5}, {"time": 0.5}]}]}]})",
         "animation \"wave\" bone \"b\" key 2 is not later than the key before it"},
        {"key after the end",
         animated +
             R"({"name": "wave", "duration": 1, "bones": [{"bone": "b", "keys": [{"time": 1.5}]}]}]})",
         "animation \"wave\" bone \"b\" key 1 has a time outside the animation"},
        {"key without time",
         animated +
             R"({"name": "wave", "duration": 1, "bones": [{"bone": "b", "keys": [{"x": 1}]}]}]})",
         "animation \"wave\" bone \"b\" key 1 needs \"time\""},
        {"unknown ease",
         animated +
             R"({"name": "wave", "duration": 1, "bones": [{"bone": "b", "keys": [{"time": 0, "ease": "bounce"}]}]}]})",
         "animation \"wave\" bone \"b\" key 1 has an unknown ease \"bounce\""},
        {"misspelt key field",
         animated +
             R"({"name": "wave", "duration": 1, "bones": [{"bone": "b", "keys": [{"time": 0, "rotaton": 5}]}]}]})",
         "animation \"wave\" bone \"b\" key 1 has an unknown key \"rotaton\""},
        {"swap to unlisted sprite",
         animated +
             R"({"name": "wave", "duration": 1, "slots": [{"slot": "sl", "keys": [{"time": 0, "sprite": "x"}]}]}]})",
         "animation \"wave\" slot \"sl\" key 1 names a missing sprite \"x\""},
        {"missing default animation", R"({"bones": [], "defaultAnimation": "wave"})",
         "\"defaultAnimation\" names a missing animation \"wave\""},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so no message can be left over from the previous one.
        std::string error;
        EXPECT_FALSE(ArmatureData::Parse(c.json, "bad.json", error)) << c.what;
        // The whole message is compared, including the file name in front of it, so rewording an
        // error in the parser means changing this table too.
        EXPECT_EQ(error, std::string("bad.json: ") + c.reason) << c.what;
    }
}

// Loads a real file from the data folder beside this source. The name differs from
// "armature_hand", the one the path would give, so it must come from the file's own "name" field.
// The file name keeps the full path as it was passed.
TEST(ArmatureDataTest, LoadsTheDocumentedExample) {
    const std::string path =
        (std::filesystem::path(__FILE__).parent_path() / "data" / "armature_hand.json").string();
    std::string error;
    auto data = ArmatureData::Load(path, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name, "pointer_hand");
    EXPECT_EQ(data->fileName, path);
    EXPECT_EQ(data->defaultAnimation, "animtion0");
    EXPECT_EQ(data->bones.size(), 3u);
    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[0].name, "finger");
    EXPECT_EQ(data->animations.size(), 2u);
}

// A file that cannot be opened is reported through the same error string and the same "file:
// reason" form as a malformed one.
TEST(ArmatureDataTest, LoadNamesAnUnreadableFile) {
    std::string error;
    EXPECT_FALSE(ArmatureData::Load("/nonexistent/hand.json", error));
    EXPECT_EQ(error, "/nonexistent/hand.json: cannot be read");
}

}  // namespace
}  // namespace engine
